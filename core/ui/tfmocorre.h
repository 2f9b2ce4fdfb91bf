#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace cronvel {

class BarraNavegacao;
class CampoMascarado;
class Formulario;

/// The occurrence register ("Ocorrências") in code order: navigator, "Código", "Descrição" (upper
/// case), "Horas a abonar", "Anular todas as horas de faltas para o funcionário", "Horas de faltas
/// parciais:", "&Lista" (moves to the occurrence chosen in the list) and "&Retorna".
class TfmOcorre : public QDialog {
    Q_OBJECT
public:
    TfmOcorre(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmOcorre() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    QLineEdit* campoCodigo() const { return m_codigo; }
    QLineEdit* campoDescricao() const { return m_descricao; }
    CampoMascarado* campoHoras() const { return m_horas; }
    QCheckBox* campoAbona() const { return m_abona; }
    CampoMascarado* campoFaltas() const { return m_faltas; }
    QPushButton* botaoLista() const { return m_botaoLista; }
    storage::Cursor& cursor() { return m_cursor; }

public slots:
    /// "&Lista": runs the occurrence list and, on OK, moves to the chosen code.
    void lista();

protected:
    void done(int resultado) override;

private:
    std::shared_ptr<storage::Banco> m_banco;
    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
    QLineEdit* m_codigo;
    QLineEdit* m_descricao;
    CampoMascarado* m_horas;
    QCheckBox* m_abona;
    CampoMascarado* m_faltas;
    QPushButton* m_botaoLista;
};

} // namespace cronvel
