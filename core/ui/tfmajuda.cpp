/*
 * A help dialog that shows the operator's guide as Markdown in a text browser, or a plain notice
 * with the expected path when the file is missing, with a return button below.
 */
#include "tfmajuda.h"

#include "botaoretorna.h"
#include "core/instalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace cronvel {

QString caminhoGuiaDoOperador() {
    // The path is built from the folder of the running executable.
    return instalacao::arquivoGuiaDoOperador(QCoreApplication::applicationDirPath());
}

TfmAjuda::TfmAjuda(QWidget* parent, const QString& guia) : QDialog(parent), m_texto(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("TfmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda - Guia do operador"));
    m_texto->setOpenExternalLinks(true);
    if (QFileInfo::exists(guia)) {
        // Search paths point at the guide's folder, so images with relative links resolve.
        m_texto->setSearchPaths({QFileInfo(guia).absolutePath()});
        m_texto->setSource(QUrl::fromLocalFile(guia), QTextDocument::MarkdownResource);
    } else {
        // Native separators make the shown path match the platform's style.
        m_texto->setPlainText(QStringLiteral("O guia do operador não foi encontrado em %1.")
                                  .arg(QDir::toNativeSeparators(guia)));
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(botaoRetorna(this));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_texto, 1);
    coluna->addLayout(botoes);
    resize(900, 640);
}

} // namespace cronvel
