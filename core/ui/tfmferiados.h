#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace cronvel {

class BarraNavegacao;
class CampoMascarado;
class Formulario;
class ListaEscolha;

/// The holiday register ("Feriados"): the grid of holidays ("Dia", "Descrição") in date order, the
/// entry group "Lançamentos", the navigator, and the generator of the fixed holidays of a year
/// ("Gerar feriados do ano de", "Processar").
class TfmFeriados : public QDialog {
    Q_OBJECT
public:
    TfmFeriados(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmFeriados() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    ListaEscolha* lista() const { return m_lista; }
    CampoMascarado* campoDia() const { return m_dia; }
    QLineEdit* campoDescricao() const { return m_descricao; }
    QLineEdit* campoAno() const { return m_ano; }
    QPushButton* botaoProcessar() const { return m_processar; }
    /// The tick box of movable date `i` (in the order of feriadosMoveis()).
    QCheckBox* marcaMovel(int i) const { return m_moveis[size_t(i)]; }
    storage::Cursor& cursor() { return m_cursor; }

public slots:
    /// "Processar": generates the holidays of the typed year, after the question.
    void processar();

protected:
    void done(int resultado) override;

private:
    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
    ListaEscolha* m_lista;
    CampoMascarado* m_dia;
    QLineEdit* m_descricao;
    QLineEdit* m_ano;
    QPushButton* m_processar;
    std::array<QCheckBox*, 4> m_moveis{};
};

} // namespace cronvel
