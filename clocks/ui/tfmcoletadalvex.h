#pragma once

#include "clocks/coleta.h"
#include "clocks/coletadireta.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cronvel {

/// The Dalvex collection window: link, clock number, port and badge code, the collect, erase and
/// disconnect buttons, "Configurar" for the line positions, the help document and the action list.
class TfmColetaDalvex : public QDialog {
    Q_OBJECT
public:
    /// `biblioteca` is used when the collector programs are turned off; null when there is none.
    TfmColetaDalvex(Sessao& sessao, Dialogo& dialogo, clocks::Lancador& lancador,
                    std::unique_ptr<clocks::BibliotecaModelo> biblioteca, QWidget* parent = nullptr,
                    clocks::Espera esperar = clocks::esperarProcessandoEventos);
    ~TfmColetaDalvex() override;

    /// The opening steps: import of a leftover file, the model library, the driver installers.
    void abrir();

    QComboBox* campoLigacao() const { return m_ligacao; }
    QLineEdit* campoRelogio() const { return m_relogio; }
    QComboBox* campoPorta() const { return m_porta; }
    QComboBox* campoTipoCodigo() const { return m_tipoCodigo; }
    QPushButton* botaoDesconectar() const { return m_desconectar; }
    QPushButton* botaoAjuda() const { return m_ajuda; }
    QListWidget* lista() const { return m_lista; }

    void coletar();
    void apagar();
    void desconectar();
    /// "Configurar": the positions window over a sample of the collected file.
    void configurar();

private:
    void mostrarLigacao();
    void mostrarLista(const clocks::ListaColeta& lista);
    bool direto() const;

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    clocks::ColetaDalvex m_coleta;
    std::unique_ptr<clocks::BibliotecaModelo> m_biblioteca;
    std::unique_ptr<clocks::ColetaDireta> m_direta;
    QComboBox* m_ligacao;
    QLineEdit* m_relogio;
    QComboBox* m_porta;
    QComboBox* m_tipoCodigo;
    QPushButton* m_desconectar;
    QPushButton* m_ajuda;
    QListWidget* m_lista;
    QWidget* m_serial;
};

/// The positions window: a ruler over the first collected line and the twelve [CONFIGDX] fields.
class TfmConfigDx : public QDialog {
    Q_OBJECT
public:
    TfmConfigDx(clocks::ColetaDalvex& coleta, const QString& amostra, QWidget* parent = nullptr);

    /// The field of a [CONFIGDX] key ("POSDIA" .. "TAMMAT").
    QLineEdit* campo(const QString& chave) const;
    /// OK: writes the twelve values back and closes.
    void confirmar();

private:
    clocks::ColetaDalvex& m_coleta;
    QList<QPair<QString, QLineEdit*>> m_campos;
};

} // namespace cronvel
