#pragma once

#include "layout.h"

#include <QMainWindow>

#include <memory>

namespace cronvel::layout {

/// The layout editor "Módulo p/ Criação de Lay Out e Conversão de Arquivos", in its nine- or
/// seven-item form: item list, rows grid, size/position/origin fields, preview, menus.
class EditorLayout : public QMainWindow {
    Q_OBJECT

public:
    explicit EditorLayout(FormaLayout forma, const TextosLayout& textos = TextosLayout::portugues(),
                          QWidget* parent = nullptr);
    ~EditorLayout() override;

    const Layout& layoutAtual() const;
    /// The layout file last opened or saved; empty before.
    QString arquivoAtual() const;
    /// Folder where the conversion target is first looked for.
    void definirPastaTrabalho(const QString& pasta);

    /// Reads a layout file into the editor; the layout stays as it was when the file is refused.
    Resultado abrirArquivo(const QString& arquivo);
    /// Saves the layout, adding the form's extension when the name has none.
    Resultado salvarEm(const QString& arquivo);
    /// Converts a normal-layout file into `destino` with the layout being edited.
    ResultadoConversao converter(const QString& origem, const QString& destino);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cronvel::layout
