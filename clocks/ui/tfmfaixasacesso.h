#pragma once

#include "clocks/faixasacesso.h"
#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QTableWidget;

namespace cronvel {

class BarraNavegacao;
class CampoMascarado;
class Formulario;
class ListaEscolha;

/// The access-band register "Controle de Acesso": a navigator over HORACESS with the band number
/// (given on insert) and name, and a grid of the band's seven days, each with the from/until times of
/// three entry and three exit windows. Enter in a day saves it; the buttons copy a day's times to the
/// next or previous day or clear them.
class TfmFaixasAcesso : public QDialog {
    Q_OBJECT
public:
    TfmFaixasAcesso(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmFaixasAcesso() override;

    BarraNavegacao* navegador() const { return m_navegador; }
    storage::Cursor& cursor() { return m_cursor; }
    QLineEdit* campoNumero() const { return m_numero; }
    QLineEdit* campoDescricao() const { return m_descricao; }
    QTableWidget* grade() const { return m_grade; }
    /// The time field of weekday `dia` (1 Monday .. 7 Sunday) and column `coluna` (0 ENT1_DE .. 11).
    CampoMascarado* campoHora(int dia, int coluna) const;
    /// The day of the grid's current row (1 Monday .. 7 Sunday).
    int diaAtual() const;

    /// Saves the current day, then copies its times to the next (or previous) day.
    void copiar(clocks::SentidoCopia sentido);
    /// Empties the current day's times and saves it.
    void apagarDia();
    /// Saves the times of weekday `dia`; false when refused.
    bool gravarDia(int dia);
    /// "&Lista": opens the band list and moves to the chosen band.
    void abrirLista();

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    /// The stored band shown, or nothing while a new band is being inserted or the table is empty.
    std::optional<int> numeroFaixa() const;
    clocks::DiaFaixa diaDaGrade(int dia) const;
    void mostrarFaixa();
    void salvarPendentes();

    std::shared_ptr<storage::Banco> m_banco;
    storage::Cursor m_cursor;
    Dialogo& m_dialogo;
    Formulario* m_formulario;
    BarraNavegacao* m_navegador;
    QLineEdit* m_numero;
    QLineEdit* m_descricao;
    QTableWidget* m_grade;
    std::array<std::array<CampoMascarado*, 12>, 7> m_horas{};
    std::array<bool, 7> m_alterado{};
    int m_faixaMostrada = 0;
};

/// The band list "Faixas de controle de acesso": bands by name with a search field moving to the
/// nearest name; Enter or a double click chooses, Escape cancels.
class TfmListaFaixasAcesso : public QDialog {
    Q_OBJECT
public:
    TfmListaFaixasAcesso(std::shared_ptr<storage::Banco> banco, QWidget* parent = nullptr);
    ~TfmListaFaixasAcesso() override;

    ListaEscolha* lista() const { return m_lista; }
    /// The number of the current band; nothing on an empty table.
    std::optional<int> numeroAtual() const;

private:
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
};

} // namespace cronvel
