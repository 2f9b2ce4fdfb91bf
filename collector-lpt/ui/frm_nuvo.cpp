/*
 * Main window with three buttons built from one table: open the collect dialog, open the layout
 * editor, erase the cartridge. Each of the two child windows deletes itself on close; `QPointer`
 * members then read null, so the next request builds a fresh window. While the cartridge is
 * erased, this window and any open collect window are disabled.
 */
#include "frm_nuvo.h"
#include "editor_layout.h"
#include "frm_arquivo.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <functional>

namespace cronvel::cartucho {

TFrmNuvo::TFrmNuvo(ContextoZumbel& contexto, QWidget* parent) : QMainWindow(parent), contexto_(contexto) {
    setWindowTitle(tituloPrograma());
    // The version is appended to whatever title `tituloPrograma` gives.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + QStringLiteral("5.00"));
    auto* centro = new QWidget(this);
    auto* linha = new QHBoxLayout(centro);
    struct Comando {
        const char* nome;
        QString texto;
        QString dica;
        std::function<void()> acao;
    };
    const Comando comandos[] = {
        {"coletar", QStringLiteral("&Coletar"), QStringLiteral("Coletar dados do Cartucho..."),
         [this] { abrirColeta(); }},
        {"conversor", QStringLiteral("C&onversor"),
         QStringLiteral("Converter Arquivos e Criar Arquivos de Lay Out para Conversão"),
         [this] { abrirConversor(); }},
        {"limpar", QStringLiteral("&Limpar "), QStringLiteral("Limpar Cartucho"), [this] { limpar(); }},
    };
    for (const Comando& comando : comandos) {
        auto* botao = new QPushButton(comando.texto, centro);
        botao->setObjectName(QString::fromLatin1(comando.nome));
        botao->setToolTip(comando.dica);
        // `this` is the context object, so a lambda never runs after the window is gone.
        connect(botao, &QPushButton::clicked, this, comando.acao);
        linha->addWidget(botao);
    }
    setCentralWidget(centro);
}

TFrmArquivo* TFrmNuvo::abrirColeta() {
    // Null both before the first opening and after a closed window has been deleted. A reopened
    // window therefore restores the settings again.
    if (!coleta_) {
        coleta_ = new TFrmArquivo(contexto_, this, this);
        coleta_->setAttribute(Qt::WA_DeleteOnClose);
    }
    coleta_->show();
    coleta_->raise();
    coleta_->activateWindow();
    return coleta_;
}

void TFrmNuvo::abrirConversor() {
    if (!conversor_) {
        using namespace cronvel::layout;
        auto* editor = new EditorLayout(FormaLayout::SeteItens, TextosLayout::portugues(), this);
        // Parented to this window for ownership, yet shown as its own top-level window.
        editor->setWindowFlag(Qt::Window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        conversor_ = editor;
    }
    conversor_->show();
    conversor_->raise();
}

void TFrmNuvo::limpar() {
    // If the operator does not say yes, nothing is disabled and nothing is erased.
    if (!contexto_.dialogo.perguntar(texto::perguntaLimpar()))
        return;
    setEnabled(false);
    if (coleta_)
        coleta_->setEnabled(false);
    apagarCartuchoInteiro(contexto_.io, contexto_.dialogo, contexto_.progresso);
    setEnabled(true);
    raise();
    if (coleta_) {
        coleta_->setEnabled(true);
        coleta_->raise();
    }
}

} // namespace cronvel::cartucho
