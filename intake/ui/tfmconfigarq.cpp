/*
 * Edits the layout of the export text file, a `LayoutExportacao` stored in the program database.
 * The constructor builds the form, reads the stored layout and shows it through `mostrar`.
 * `layoutMostrado` copies the widgets back over `m_layout`, which carries the fields that have no
 * widget here, the event codes and lines. `gravar` persists that result, and `aplicar` previews it
 * with the current time. Codes and lines are edited in `TfmEventos`, which reads and writes the
 * database directly. For that reason `abrirEventos` saves first and, after the events window is
 * confirmed, copies the stored codes back into `m_layout`, so that a later save does not write
 * stale ones.
 */
#include "tfmconfigarq.h"

#include "core/storage/catalogue.h"
#include "core/ui/formulariorolavel.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace cronvel::intake::ui {

namespace {

// The maximum length caps the characters typed, e.g. one for the fill and separator fields.
QLineEdit* campo(int tamanho, QWidget* pai) {
    auto* c = new QLineEdit(pai);
    c->setMaxLength(tamanho);
    return c;
}

// Ranges start at zero, so the field width and decimal-place fields can be set to zero.
QSpinBox* numero(int maximo, QWidget* pai) {
    auto* n = new QSpinBox(pai);
    n->setRange(0, maximo);
    return n;
}

QGroupBox* grupo(const QString& titulo, QWidget* pai) {
    return new QGroupBox(titulo, pai);
}

/// A row "rótulo campo" inside `layout`.
void linhaRotulada(QGridLayout* layout, int linha, const QString& rotulo, QWidget* campo) {
    // The label takes the field's parent, so it lives in the same group box; the field must
    // therefore be parented before this call.
    layout->addWidget(new QLabel(rotulo, campo->parentWidget()), linha, 0);
    layout->addWidget(campo, linha, 1);
}

} // namespace

TfmConfigArq::TfmConfigArq(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Configuração Arquivo texto de Saída (Exportação)"));
    // These layouts stay unparented until `montarFormularioRolavel` installs them on the dialog.
    auto* principal = new QVBoxLayout;
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    principal->addLayout(colunas);

    auto* g1 = grupo(QStringLiteral("1 - Matrícula do Funcionário"), this);
    auto* l1 = new QGridLayout(g1);
    matriTam = numero(30, g1);
    linhaRotulada(l1, 0, QStringLiteral("Tamanho"), matriTam);
    auto* alinhamento = grupo(QStringLiteral("Alinhamento"), g1);
    auto* la = new QHBoxLayout(alinhamento);
    alinhaDireita = new QRadioButton(QStringLiteral("Direita"), alinhamento);
    alinhaEsquerda = new QRadioButton(QStringLiteral("Esquerda"), alinhamento);
    la->addWidget(alinhaDireita);
    la->addWidget(alinhaEsquerda);
    l1->addWidget(alinhamento, 1, 0, 1, 2);
    matriBrancos = campo(1, g1);
    linhaRotulada(l1, 2, QStringLiteral("Preenchimento"), matriBrancos);
    esquerda->addWidget(g1);

    auto* g2 = grupo(QStringLiteral("2 - Nome do Funcionário"), this);
    auto* l2 = new QGridLayout(g2);
    nomeTam = numero(50, g2);
    linhaRotulada(l2, 0, QStringLiteral("Tamanho"), nomeTam);
    esquerda->addWidget(g2);

    // Builds a group with a single text field in the left column and returns the field.
    const auto grupoDeCampo = [this, esquerda](const QString& titulo, int tamanho) {
        auto* g = grupo(titulo, this);
        auto* l = new QVBoxLayout(g);
        auto* c = campo(tamanho, g);
        l->addWidget(c);
        esquerda->addWidget(g);
        return c;
    };
    empresa = grupoDeCampo(QStringLiteral("3 - Empresa"), 40);
    conteudo4 = grupoDeCampo(QStringLiteral("4 - Linha da variável"), 10);
    conteudo5 = grupoDeCampo(QStringLiteral("5 - Coluna Fixa"), 10);
    conteudo6 = grupoDeCampo(QStringLiteral("6 - Coluna Fixa"), 10);

    auto* g7 = grupo(QStringLiteral("7 - Eventos (horas)"), this);
    auto* l7 = new QGridLayout(g7);
    // The hours and labour-law events in two columns, the hour bank's in a third.
    constexpr int porColuna = (primeiroEventoBanco + 1) / 2;
    for (int i = 0; i < quantidadeEventos; ++i) {
        // The index order of `eventosFolha()` is shared by these boxes, `m_layout.eventos` and the
        // rows of `TfmEventos`.
        eventos[i] = new QCheckBox(eventosFolha()[i].legenda, g7);
        if (i < primeiroEventoBanco)
            l7->addWidget(eventos[i], i % porColuna, i / porColuna);
        else
            l7->addWidget(eventos[i], i - primeiroEventoBanco, 2);
    }
    botaoEventos = new QPushButton(QStringLiteral("&Eventos"), g7);
    // The button goes one row below the longer of the two-column block and the third column.
    l7->addWidget(botaoEventos, std::max(porColuna, quantidadeEventos - primeiroEventoBanco), 1);
    direita->addWidget(g7);

    auto* g8 = grupo(QStringLiteral("8 - Valor dos Eventos"), this);
    auto* l8 = new QGridLayout(g8);
    // 10h 50min is 10 + 50/60 = 10.83 in decimal.
    l8->addWidget(new QLabel(QStringLiteral("Valor (10h 50min) em:"), g8), 0, 0, 1, 2);
    modoDecimal = new QRadioButton(QStringLiteral("Decimal (10.83)"), g8);
    modoHora = new QRadioButton(QStringLiteral("Hora (10:50)"), g8);
    l8->addWidget(modoDecimal, 1, 0);
    l8->addWidget(modoHora, 1, 1);
    casasInteiro = numero(99, g8);
    separador = campo(1, g8);
    preenchimento = campo(1, g8);
    casasDecimal = numero(99, g8);
    linhaRotulada(l8, 2, QStringLiteral("Inteiro:"), casasInteiro);
    linhaRotulada(l8, 3, QStringLiteral("Separador:"), separador);
    linhaRotulada(l8, 4, QStringLiteral("Preenchimento:"), preenchimento);
    linhaRotulada(l8, 5, QStringLiteral("Decimal:"), casasDecimal);
    direita->addWidget(g8);

    const auto grupoDireita = [this, direita](const QString& titulo, int tamanho) {
        auto* g = grupo(titulo, this);
        auto* l = new QVBoxLayout(g);
        auto* c = campo(tamanho, g);
        l->addWidget(c);
        direita->addWidget(g);
        return c;
    };
    dataIni = grupoDireita(QStringLiteral("9 - Data início DDMMYYYY"), 10);
    dataFim = grupoDireita(QStringLiteral("0 - Data fim DDMMYYYY"), 10);

    auto* gc = grupo(QStringLiteral("Cabeçalho"), this);
    auto* lc = new QVBoxLayout(gc);
    cabecalho = campo(80, gc);
    cabecalho->setToolTip(QStringLiteral(
        "Cabeçalho do arquivo. Use as letras   {DD/MM/YYYY HH:MM:SS} entre chaves p/ formatar data e hora"));
    lc->addWidget(cabecalho);
    principal->addWidget(gc);

    auto* gm = grupo(QStringLiteral("Corpo do Arquivo"), this);
    auto* lm = new QGridLayout(gm);
    mascara = campo(40, gm);
    resultado = new QLineEdit(gm);
    resultado->setReadOnly(true);
    botaoAplicar = new QPushButton(QStringLiteral("Aplicar"), gm);
    linhaRotulada(lm, 0, QStringLiteral("Máscara"), mascara);
    lm->addWidget(botaoAplicar, 0, 2);
    linhaRotulada(lm, 1, QStringLiteral("Resultado"), resultado);
    principal->addWidget(gm);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    botaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(botaoGravar);
    botoes->addWidget(botaoCancelar);
    // The header and body groups sit below the two columns; the buttons are passed separately from
    // the main layout.
    montarFormularioRolavel(this, principal, botoes);

    connect(botaoAplicar, &QPushButton::clicked, this, &TfmConfigArq::aplicar);
    connect(botaoEventos, &QPushButton::clicked, this, &TfmConfigArq::abrirEventos);
    // The dialog closes only when the save succeeded; on failure the error has been shown and the
    // form stays open.
    connect(botaoGravar, &QPushButton::clicked, this, [this] {
        if (gravar())
            accept();
    });
    connect(botaoCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // On a failed read the error is shown and a default layout fills the form.
    const auto lido = lerLayoutExportacao(*m_sessao.bancoPrograma());
    if (!lido)
        m_dialogo.erro(lido.erro());
    mostrar(lido ? lido->layout : LayoutExportacao{});
}

void TfmConfigArq::mostrar(const LayoutExportacao& l) {
    // Stored so that `layoutMostrado` can keep the fields this form does not show.
    m_layout = l;
    matriTam->setValue(l.matriTam);
    (l.matriAlign == QLatin1String("E") ? alinhaEsquerda : alinhaDireita)->setChecked(true);
    matriBrancos->setText(l.matriBrancos);
    nomeTam->setValue(l.nomeTam);
    empresa->setText(l.empresa);
    conteudo4->setText(l.conteudo4);
    conteudo5->setText(l.conteudo5);
    conteudo6->setText(l.conteudo6);
    for (int i = 0; i < quantidadeEventos; ++i)
        eventos[i]->setChecked(l.eventos[i].ativo);
    (l.decimalHora == QLatin1String("D") ? modoDecimal : modoHora)->setChecked(true);
    casasInteiro->setValue(l.casasInteiro);
    separador->setText(l.separador);
    preenchimento->setText(l.preenchimento);
    casasDecimal->setValue(l.casasDecimal);
    dataIni->setText(l.dataIni);
    dataFim->setText(l.dataFim);
    cabecalho->setText(l.cabecalho);
    mascara->setText(l.mascara);
}

LayoutExportacao TfmConfigArq::layoutMostrado() const {
    // Starts from the last shown or saved layout, so the event codes and lines pass through
    // unchanged.
    LayoutExportacao l = m_layout;
    l.matriTam = matriTam->value();
    // Only "E" or "D" is written back, so any other stored value becomes "D" once saved.
    l.matriAlign = alinhaEsquerda->isChecked() ? QStringLiteral("E") : QStringLiteral("D");
    l.matriBrancos = matriBrancos->text();
    l.nomeTam = nomeTam->value();
    l.empresa = empresa->text();
    l.conteudo4 = conteudo4->text();
    l.conteudo5 = conteudo5->text();
    l.conteudo6 = conteudo6->text();
    for (int i = 0; i < quantidadeEventos; ++i)
        l.eventos[i].ativo = eventos[i]->isChecked();
    l.decimalHora = modoDecimal->isChecked() ? QStringLiteral("D") : QStringLiteral("H");
    l.casasInteiro = casasInteiro->value();
    l.separador = separador->text();
    l.preenchimento = preenchimento->text();
    l.casasDecimal = casasDecimal->value();
    l.dataIni = dataIni->text();
    l.dataFim = dataFim->text();
    l.cabecalho = cabecalho->text();
    l.mascara = mascara->text();
    return l;
}

bool TfmConfigArq::gravar() {
    const LayoutExportacao l = layoutMostrado();
    if (const Status s = gravarLayoutExportacao(*m_sessao.bancoPrograma(), l); !s) {
        m_dialogo.erro(s.erro());
        return false;
    }
    // Updated only after a successful write, so `m_layout` follows what is stored.
    m_layout = l;
    return true;
}

void TfmConfigArq::aplicar() {
    // The preview uses the values on screen, saved or not.
    resultado->setText(previaLayout(layoutMostrado(), QDateTime::currentDateTime()));
}

void TfmConfigArq::abrirEventos() {
    // Saving first puts the screen's edits in the database before `TfmEventos` reads it and writes
    // it back; if the save fails, the events window does not open.
    if (!gravar())
        return;
    TfmEventos janela(m_sessao, m_dialogo, this);
    if (janela.exec() != QDialog::Accepted)
        return;
    // Reread because `TfmEventos` wrote the new codes and lines straight to the database.
    const auto lido = lerLayoutExportacao(*m_sessao.bancoPrograma());
    if (!lido) {
        m_dialogo.erro(lido.erro());
        return;
    }
    // Only code and line are copied; the active flags stay as the checkboxes on screen set them.
    for (int i = 0; i < quantidadeEventos; ++i) {
        m_layout.eventos[i].codigo = lido->layout.eventos[i].codigo;
        m_layout.eventos[i].linha = lido->layout.eventos[i].linha;
    }
}

TfmEventos::TfmEventos(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Eventos para folha"));
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Linha"), this), 0, 2);
    const auto lido = lerLayoutExportacao(*m_sessao.bancoPrograma());
    if (!lido)
        m_dialogo.erro(lido.erro());
    const LayoutExportacao layout = lido ? lido->layout : LayoutExportacao{};
    // When the catalogue has no such table, the fields keep Qt's default length limit.
    const storage::Tabela* tabela = storage::tabela(QStringLiteral("LAYOUTAR"), storage::Lugar::Programa);
    for (int i = 0; i < quantidadeEventos; ++i) {
        const EventoFolha& e = eventosFolha()[i];
        grade->addWidget(new QLabel(e.legenda, this), i + 1, 0);
        codigos[i] = new QLineEdit(layout.eventos[i].codigo, this);
        linhas[i] = new QLineEdit(layout.eventos[i].linha, this);
        if (tabela) {
            // Each field is capped at the width of its column in the catalogue.
            if (const storage::Campo* c = tabela->campo(e.campoCodigo))
                codigos[i]->setMaxLength(c->largura);
            if (const storage::Campo* c = tabela->campo(e.campoLinha))
                linhas[i]->setMaxLength(c->largura);
        }
        grade->addWidget(codigos[i], i + 1, 1);
        grade->addWidget(linhas[i], i + 1, 2);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoConfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    botaoRetorna = new QPushButton(QStringLiteral("&Retorna"), this);
    botoes->addWidget(botaoConfirma);
    botoes->addWidget(botaoRetorna);
    // Forty-odd events do not fit a small screen: the grid scrolls, the buttons stay in reach.
    montarFormularioRolavel(this, grade, botoes);
    connect(botaoConfirma, &QPushButton::clicked, this, [this] {
        if (confirmar())
            accept();
    });
    connect(botaoRetorna, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfmEventos::confirmar() {
    // Rereads instead of reusing the constructor's copy, so only codes and lines change over the
    // latest stored layout.
    const auto lido = lerLayoutExportacao(*m_sessao.bancoPrograma());
    if (!lido) {
        m_dialogo.erro(lido.erro());
        return false;
    }
    LayoutExportacao l = lido->layout;
    for (int i = 0; i < quantidadeEventos; ++i) {
        l.eventos[i].codigo = codigos[i]->text();
        l.eventos[i].linha = linhas[i]->text();
    }
    if (const Status s = gravarLayoutExportacao(*m_sessao.bancoPrograma(), l); !s) {
        m_dialogo.erro(s.erro());
        return false;
    }
    return true;
}

} // namespace cronvel::intake::ui
