#pragma once

#include "clocks/relogiocartao.h"
#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cronvel {

class CampoMascarado;
class Sessao;

/// "Comunicação com Kovra Vorlen": sends the card clock its settings, access list and bands and siren
/// list, collects its punches, and opens the access-band and siren registers from "Cadastro".
class TfmComunicacaoVorlen : public QDialog {
    Q_OBJECT
public:
    /// `agora` gives the current date and time (the system clock in the program, a fixed one in tests).
    TfmComunicacaoVorlen(std::shared_ptr<storage::Banco> banco, Configuracao& configuracao,
                         QString pastaPrograma, Dialogo& dialogo, clocks::RelogioCartao& relogio,
                         std::function<QDateTime()> agora = &QDateTime::currentDateTime,
                         QWidget* parent = nullptr);
    ~TfmComunicacaoVorlen() override;

    QComboBox* campoPorta() const { return m_porta; }
    CampoMascarado* campoData() const { return m_data; }
    CampoMascarado* campoHora() const { return m_hora; }
    QLineEdit* campoMensagem() const { return m_mensagem; }
    QLineEdit* campoSenha() const { return m_senha; }
    CampoMascarado* campoVeraoDe() const { return m_veraoDe; }
    CampoMascarado* campoVeraoAte() const { return m_veraoAte; }
    QCheckBox* marcaTeclado() const { return m_teclado; }
    QCheckBox* marcaSenha() const { return m_usaSenha; }
    QCheckBox* marcaVerao() const { return m_verao; }
    QListWidget* lista() const { return m_lista; }
    QAction* acaoSirene() const { return m_cadSirene; }
    QAction* acaoFaixas() const { return m_cadFaixas; }
    QAction* acaoAssociacao() const { return m_cadAssociacao; }

    /// "Configurações": checks the fields and sends the general settings.
    void configuracoes();
    /// "Lista de acessos": sends the access list and the bands.
    void listaAcessos();
    /// "Listas de Sirene": sends the siren list.
    void listasSirene();
    /// "Coletar Dados": collects the punches into the list, REGANT and PONTOS.
    void coletarDados();
    /// "Atualiza": sets "Data" and "Hora" to now.
    void atualiza();
    /// The [KOVRANUVO] values the fields hold.
    ConfigRelogioCartao configuracaoDosCampos() const;

    /// Saves the [KOVRANUVO] values however the window closes.
    void done(int resultado) override;

private:
    /// The port the field names; nothing, with the message shown, when it names none.
    std::optional<clocks::PortaRelogio> porta() const;

    std::shared_ptr<storage::Banco> m_banco;
    Configuracao& m_configuracao;
    QString m_pastaPrograma;
    Dialogo& m_dialogo;
    clocks::RelogioCartao& m_relogio;
    std::function<QDateTime()> m_agora;
    bool m_ocupado = false;

    QComboBox* m_porta;
    CampoMascarado* m_data;
    CampoMascarado* m_hora;
    QLineEdit* m_mensagem;
    QLineEdit* m_senha;
    CampoMascarado* m_veraoDe;
    CampoMascarado* m_veraoAte;
    QCheckBox* m_teclado;
    QCheckBox* m_usaSenha;
    QCheckBox* m_verao;
    QListWidget* m_lista;
    QAction* m_cadSirene = nullptr;
    QAction* m_cadFaixas = nullptr;
    QAction* m_cadAssociacao = nullptr;
};

/// Opens "Comunicação com Kovra Vorlen" for the company of `sessao` over the card-clock layer of this
/// system; nothing when no company is open.
void abrirComunicacaoVorlen(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

} // namespace cronvel
