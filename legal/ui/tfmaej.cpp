/*
 * Builds and runs the dialog that writes the AEJ file for a typed period. The constructor lays out
 * the period, the output path, an optional certificate with its password, and five editable fields
 * of the program identification read from the program database. Every field is found again by
 * object name through campo, so the names given to novoCampo link the layout to gerar. gerar
 * checks the period and the path, saves the identification back, builds the optional certificate,
 * looks up the company, calls the generator and clears the password. The file chooser is a
 * replaceable function, and registrarJanelaAej attaches the dialog to a command of the main
 * window.
 */
#include "tfmaej.h"

#include "calc/execucao.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "legal/aej/geracao.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace cronvel {

TfmAej::TfmAej(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_inicio(new CampoMascarado(Mascara::Data, this)), m_fim(new CampoMascarado(Mascara::Data, this)) {
    setObjectName(QStringLiteral("TfmAej"));
    setWindowTitle(QStringLiteral("Arquivo AEJ"));
    setMinimumWidth(560);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    periodo->addWidget(m_inicio);
    periodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    periodo->addWidget(m_fim);
    periodo->addStretch();
    new LembrancaPeriodo(this, m_inicio, m_fim, sessao);

    // Puts a field and a "..." button on one row. The button reads m_escolha when it is clicked,
    // not when it is built, so the default chooser assigned at the end of the constructor, or one
    // set later through definirEscolhaArquivo, is the one used.
    auto comEscolha = [this](QLineEdit* campo, const QString& titulo, const QString& filtro, bool gravar) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo);
        auto* procurar = new QPushButton(QStringLiteral("..."), this);
        // The button's name is "bt" plus the field's name after its first two characters, so
        // "edArquivo" gives "btArquivo". This only works if the field was named by novoCampo
        // before it is passed here.
        procurar->setObjectName(QStringLiteral("bt") + campo->objectName().mid(2));
        connect(procurar, &QPushButton::clicked, this, [this, campo, titulo, filtro, gravar] {
            // An empty answer (the person gave up) leaves the field's text as it was.
            if (const QString escolhido = m_escolha(titulo, filtro, gravar); !escolhido.isEmpty())
                campo->setText(QDir::toNativeSeparators(escolhido));
        });
        linha->addWidget(procurar);
        return linha;
    };
    auto* arquivo = novoCampo(QStringLiteral("edArquivo"));
    // The default path is the Documents folder joined with "AEJ_<company code>.txt", so company
    // code 12 gives ".../AEJ_12.txt".
    arquivo->setText(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                         .filePath(QStringLiteral("AEJ_%1.txt").arg(sessao.codigoEmpresa())));
    auto* certificado = novoCampo(QStringLiteral("edCertificado"));
    auto* senha = novoCampo(QStringLiteral("edSenha"));
    // The password is hidden while typed, and gerar clears it after every attempt.
    senha->setEchoMode(QLineEdit::Password);

    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Período:"), periodo);
    formulario->addRow(
        QStringLiteral("Arquivo:"),
        comEscolha(arquivo, QStringLiteral("Gravar o AEJ"), QStringLiteral("Arquivos texto (*.txt)"), true));
    formulario->addRow(QStringLiteral("Certificado A1:"),
                       comEscolha(certificado, QStringLiteral("Certificado digital A1"),
                                  QStringLiteral("Certificados (*.pfx *.p12)"), false));
    formulario->addRow(QStringLiteral("Senha do certificado:"), senha);

    auto* programa = new QGroupBox(QStringLiteral("Identificação do programa (registro 08)"), this);
    auto* camposPrograma = new QFormLayout(programa);
    const ProgramaAej p = aej::lerPrograma(*sessao.bancoPrograma());
    // The entries hold references to p's strings. p lives until the constructor ends, so the
    // references stay valid through the loop below.
    const struct {
        const char* nome;
        const char* rotulo;
        const QString& valor;
    } dadosPrograma[] = {{"edNome", "Nome:", p.nome},
                         {"edVersao", "Versão:", p.versao},
                         {"edDocumento", "CNPJ/CPF do desenvolvedor:", p.documento},
                         {"edRazao", "Razão social do desenvolvedor:", p.razao},
                         {"edEmail", "E-mail do desenvolvedor:", p.email}};
    // Each field gets its name from the table so that gerar can read it back with campo. Labels
    // are converted from UTF-8 because they hold accented characters.
    for (const auto& d : dadosPrograma) {
        QLineEdit* c = novoCampo(QString::fromLatin1(d.nome));
        c->setText(d.valor);
        camposPrograma->addRow(QString::fromUtf8(d.rotulo), c);
    }

    auto* gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(botaoRetorna(this));
    connect(gerar, &QPushButton::clicked, this, &TfmAej::gerar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("O Arquivo Eletrônico de Jornada (Portaria 671, anexo VI) do período, "
                                  "para a fiscalização. Com um certificado A1 o arquivo é assinado "
                                  "(arquivo .p7s ao lado); a senha não é guardada."),
                   this));
    layout->addLayout(formulario);
    layout->addWidget(programa);
    layout->addLayout(botoes);

    // The default chooser opens a save box when gravar is true and an open box otherwise, both
    // starting in Documents. It is assigned last, which is enough because the buttons only call it
    // once they are clicked.
    m_escolha = [this](const QString& titulo, const QString& filtro, bool gravar) {
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return gravar ? QFileDialog::getSaveFileName(this, titulo, pasta, filtro)
                      : QFileDialog::getOpenFileName(this, titulo, pasta, filtro);
    };
}

QLineEdit* TfmAej::novoCampo(const QString& nome) {
    auto* c = new QLineEdit(this);
    c->setObjectName(nome);
    return c;
}

// findChild searches the dialog's children recursively by object name and returns null for an
// unknown name. gerar uses the result without a check, so every name it asks for must be one given
// to novoCampo.
QLineEdit* TfmAej::campo(const QString& nome) const {
    return findChild<QLineEdit*>(nome);
}

// The checks run in order and stop at the first failure: period, path, saving the identification,
// company. Because the identification is saved before generation, it is kept even if generation
// fails afterwards.
void TfmAej::gerar() {
    const auto periodo = calc::lerPeriodoDigitado(m_inicio->textoDigitado(), m_fim->textoDigitado());
    if (!periodo) {
        m_dialogo.avisa(periodo.erro());
        return;
    }
    const QString arquivo = campo(QStringLiteral("edArquivo"))->text().trimmed();
    if (arquivo.isEmpty()) {
        m_dialogo.avisa(QStringLiteral("Informe o arquivo do AEJ."));
        return;
    }
    const ProgramaAej programa{
        campo(QStringLiteral("edNome"))->text(), campo(QStringLiteral("edVersao"))->text(),
        campo(QStringLiteral("edDocumento"))->text(), campo(QStringLiteral("edRazao"))->text(),
        campo(QStringLiteral("edEmail"))->text()};
    if (Status s = aej::gravarPrograma(*m_sessao.bancoPrograma(), programa); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    std::optional<aej::Certificado> certificado;
    // A blank certificate field means the file is written unsigned. The path is converted back to
    // '/' separators, and the password is taken untrimmed.
    if (const QString pfx = campo(QStringLiteral("edCertificado"))->text().trimmed(); !pfx.isEmpty())
        certificado =
            aej::Certificado{QDir::fromNativeSeparators(pfx), campo(QStringLiteral("edSenha"))->text()};
    const auto empresa =
        Empresas(m_sessao.bancoPrograma(), m_sessao.pastaPrograma()).buscar(m_sessao.codigoEmpresa());
    if (!empresa) {
        m_dialogo.erro(QStringLiteral("Empresa %1 não encontrada.").arg(m_sessao.codigoEmpresa()));
        return;
    }
    // The wait cursor covers only the generation call and is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto gerado =
        aej::gerarAej(*m_sessao.bancoEmpresa(), *m_sessao.bancoPrograma(), *empresa, periodo->inicio,
                      periodo->fim, QDir::fromNativeSeparators(arquivo), certificado);
    QApplication::restoreOverrideCursor();
    // The password is cleared whether generation succeeded or not, so it serves this single
    // attempt.
    campo(QStringLiteral("edSenha"))->clear();
    // A failure shows an error. A result with an empty signature is reported through avisa, and a
    // signed one through informa; both messages come from mensagemAejGerado.
    if (!gerado)
        m_dialogo.erro(gerado.erro());
    else if (gerado->assinatura.isEmpty())
        m_dialogo.avisa(aej::mensagemAejGerado(gerado.valor()));
    else
        m_dialogo.informa(aej::mensagemAejGerado(gerado.valor()));
}

// Each run of "relatorio.aej" builds a modal dialog on the stack with the main window as parent,
// and the dialog is destroyed when exec returns.
void registrarJanelaAej(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.aej"), [&principal] {
        TfmAej(principal.sessao(), principal.dialogo(), &principal).exec();
    });
}

} // namespace cronvel
