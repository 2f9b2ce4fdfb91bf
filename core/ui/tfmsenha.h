#pragma once

#include "core/senhas.h"

#include <QDialog>

class QLineEdit;

namespace cronvel {

/// The password window ("Controle de Ponto"): three wrong entries show "Senha Inválida", the fourth
/// closes it as cancelled. Its result is the operator level.
class TfmSenha : public QDialog {
    Q_OBJECT
public:
    TfmSenha(const Senhas& senhas, Dialogo& dialogo, QWidget* parent = nullptr);

    NivelOperador nivel() const { return m_nivel; }
    QLineEdit* campoSenha() const { return m_senha; }

    /// Runs the window modally and returns its level (Cancelado when closed without a valid entry).
    static NivelOperador pedir(const Senhas& senhas, Dialogo& dialogo, QWidget* parent = nullptr);

public slots:
    void confirmar();

private:
    ConferenciaSenha m_conferencia;
    QLineEdit* m_senha;
    NivelOperador m_nivel = NivelOperador::Cancelado;
};

/// The change of the supervisor password ("Senha"). OK writes a typed change; Cancel abandons it.
class TfmTrocasenha : public QDialog {
    Q_OBJECT
public:
    TfmTrocasenha(Senhas& senhas, Dialogo& dialogo, QWidget* parent = nullptr);
    QLineEdit* campoSenha() const { return m_senha; }

public slots:
    void confirmar();

private:
    Senhas& m_senhas;
    Dialogo& m_dialogo;
    QLineEdit* m_senha;
    bool m_alterada = false;
};

} // namespace cronvel
