#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;

namespace cronvel {

class BarraNavegacao;
class CampoMascarado;
class Formulario;
class ListaEscolha;

/// The work-schedule editor: a navigator over HORATRAB with the display schedule, the description and,
/// per weekday and for holidays, the work-day flag and the four marks. "&Aplicar horas" copies the
/// display schedule into the marked days; a double click on a display field empties it. A schedule the
/// computation could not place is refused on save.
class TfmHorarios : public QDialog {
    Q_OBJECT
public:
    TfmHorarios(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmHorarios() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    QLineEdit* campo(const QString& nome) const;
    storage::Cursor& cursor() { return m_cursor; }
    void aplicarHoras();
    /// "&Lista": opens the schedule list and positions on the chosen code.
    void abrirLista();

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::shared_ptr<storage::Banco> m_banco;
    storage::Cursor m_cursor;
    Dialogo& m_dialogo;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
};

/// The schedule list ("Horário de Trabalho" ordered by description): upper-case search of up to 20
/// characters moving to the nearest description; Enter or a double click chooses.
class TfmListaHorarios : public QDialog {
    Q_OBJECT
public:
    TfmListaHorarios(std::shared_ptr<storage::Banco> banco, QWidget* parent = nullptr);
    ~TfmListaHorarios() override;

    ListaEscolha* lista() const { return m_lista; }
    /// The code of the current row; nothing on an empty table.
    std::optional<QString> codigoAtual() const;

private:
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
};

} // namespace cronvel
