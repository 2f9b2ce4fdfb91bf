/*
 * Shows the employee-import dialog: two groups of position and length fields, one pair per
 * imported field, filled from the session configuration, plus an information box and the import
 * button. m_campos keeps the fields in field order, position before length. This is the same flat
 * order that lerCoordenadas supplies and that gravarCoordenadas and conferirCoordenadas receive.
 * The coordinates are written back to the configuration when the dialog finishes and again when it
 * is destroyed.
 */
#include "tfmimportaf.h"

#include "intake/importafuncionarios.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace cronvel::intake::ui {

TfmImportaf::TfmImportaf(Sessao& sessao, Dialogo& dialogo, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Importação de Funcionários"));
    const auto& campos = camposImportados();
    const QStringList textos = lerCoordenadas(sessao.configuracao());
    auto* colunas = new QHBoxLayout;
    // Two groups of half the fields each.
    const int porGrupo = int(campos.size() + 1) / 2;
    for (int grupo = 0; grupo < 2; ++grupo) {
        auto* caixa = new QGroupBox(QStringLiteral("Coordenadas de cadastro"), this);
        auto* grade = new QGridLayout(caixa);
        grade->addWidget(new QLabel(QStringLiteral("Posição"), caixa), 0, 1);
        grade->addWidget(new QLabel(QStringLiteral("Tamanho"), caixa), 0, 2);
        for (int i = grupo * porGrupo; i < std::min(int(campos.size()), (grupo + 1) * porGrupo); ++i) {
            const int linha = i - grupo * porGrupo + 1;
            grade->addWidget(new QLabel(campos[i].rotulo, caixa), linha, 0);
            for (int j = 0; j < 2; ++j) {
                // Field i's position is saved text 2i and its length 2i+1; value() gives an empty
                // text when the saved list is shorter.
                auto* campo = new QLineEdit(textos.value(2 * i + j), caixa);
                // At most three characters per coordinate.
                campo->setMaxLength(3);
                campo->setToolTip(j == 0 ? campos[i].descricaoPosicao : campos[i].descricaoTamanho);
                grade->addWidget(campo, linha, j + 1);
                m_campos << campo;
            }
        }
        colunas->addWidget(caixa);
    }
    auto* caixaInfo = new QGroupBox(QStringLiteral("Informativo"), this);
    m_informativo = new QPlainTextEdit(caixaInfo);
    m_informativo->setReadOnly(true);
    (new QVBoxLayout(caixaInfo))->addWidget(m_informativo);
    auto* importa = new QPushButton(QStringLiteral("&Importar"), this);
    auto* retorna = new QPushButton(QStringLiteral("&Retornar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(importa);
    botoes->addStretch();
    botoes->addWidget(retorna);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colunas);
    layout->addWidget(caixaInfo);
    layout->addLayout(botoes);
    connect(importa, &QPushButton::clicked, this, &TfmImportaf::importar);
    connect(retorna, &QPushButton::clicked, this, &QDialog::reject);
}

// Saving here as well covers a dialog that is destroyed without done having run.
TfmImportaf::~TfmImportaf() { lembrarCoordenadas(); }

// Saves the coordinates before the base class closes, for accept and reject alike.
void TfmImportaf::done(int resultado) {
    lembrarCoordenadas();
    QDialog::done(resultado);
}

void TfmImportaf::lembrarCoordenadas() {
    QStringList textos;
    for (QLineEdit* c : std::as_const(m_campos))
        textos << c->text();
    gravarCoordenadas(m_sessao.configuracao(), textos);
}

void TfmImportaf::importar() {
    QStringList textos;
    for (QLineEdit* c : std::as_const(m_campos))
        textos << c->text();
    // The texts are checked before any file is chosen; on failure the reason is shown and no file
    // dialog opens.
    const auto coordenadas = conferirCoordenadas(textos);
    if (!coordenadas) {
        m_dialogo.erro(coordenadas.erro());
        return;
    }
    // When set, m_escolha replaces the open-file dialog.
    const QString arquivo = m_escolha ? m_escolha()
                                      : QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo de funcionários"),
                                                                     QString(),
                                                                     QStringLiteral("Arquivos Texto (*.txt *.TXT);;Todos os arquivos (*)"));
    // With no file chosen, a default ImportacaoFuncionarios is still shown through
    // textoInformativo, replacing the previous report.
    ImportacaoFuncionarios importacao;
    if (!arquivo.isEmpty())
        importacao = importarFuncionarios(*m_sessao.bancoEmpresa(), m_dialogo, coordenadas.valor(), arquivo);
    m_informativo->setPlainText(textoInformativo(importacao));
}

} // namespace cronvel::intake::ui
