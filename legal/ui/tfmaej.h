#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace cronvel {

class CampoMascarado;
class Dialogo;
class Sessao;
class TfmPrincipal;

/// The window "Arquivo AEJ": the period, the file, an optional A1 certificate (.pfx) with its password
/// (used for this generation only, never kept) and the program's identification of record 08, kept in
/// the program folder; "&Gerar" writes the file (and its signature) and "&Retorna" closes.
class TfmAej : public QDialog {
    Q_OBJECT
public:
    /// Gives a file chosen by the person (`titulo`, `filtro`); empty when they gave up. By default a file
    /// box.
    using EscolhaArquivo = std::function<QString(const QString& titulo, const QString& filtro, bool gravar)>;

    TfmAej(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    void definirEscolhaArquivo(EscolhaArquivo escolha) { m_escolha = std::move(escolha); }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    /// The fields by object name: edArquivo, edCertificado, edSenha, edNome, edVersao, edDocumento,
    /// edRazao, edEmail.
    QLineEdit* campo(const QString& nome) const;

public slots:
    /// "&Gerar": keeps the program's identification, then writes the file of the period.
    void gerar();

private:
    QLineEdit* novoCampo(const QString& nome);

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    EscolhaArquivo m_escolha;
};

/// Registers the window on "relatorio.aej".
void registrarJanelaAej(TfmPrincipal& principal);

} // namespace cronvel
