#pragma once

#include "core/storage/catalogue.h"
#include "core/storage/registro.h"
#include "core/storage/resultado.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace cronvel {

class CampoMascarado;

/// How a bound field behaves.
enum class OpcaoCampo {
    Nenhuma = 0,
    Maiusculas = 1,    ///< every typed letter becomes upper case
    SomenteLeitura = 2 ///< shows the value, never edited
};
Q_DECLARE_FLAGS(OpcoesCampo, OpcaoCampo)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpcoesCampo)

/// Binds the fields of a register window to the field names of one table: shows a row in the
/// widgets and collects the widgets back into a row. Text fields take the catalogue's width as their
/// maximum length; date and time fields are masked and go through the validators of core/datas.h.
class Formulario : public QObject {
    Q_OBJECT
public:
    /// `definicao`: the table whose fields are bound (gives widths and types); kept by the caller.
    explicit Formulario(const storage::Tabela& definicao, QObject* parent = nullptr);

    QLineEdit* ligar(QLineEdit* campo, const QString& nome, OpcoesCampo opcoes = OpcaoCampo::Nenhuma);
    QCheckBox* ligar(QCheckBox* campo, const QString& nome, OpcoesCampo opcoes = OpcaoCampo::Nenhuma);
    CampoMascarado* ligar(CampoMascarado* campo, const QString& nome,
                          OpcoesCampo opcoes = OpcaoCampo::Nenhuma);

    /// The widget bound to `nome`, or nullptr.
    QWidget* widget(const QString& nome) const;
    QStringList nomes() const;

    /// Shows `registro` in the widgets (a field it lacks is cleared). Does not count as an edit.
    void mostrar(const storage::Registro& registro);
    /// The values of every bound field, converted to the field's kind (an empty date is null).
    storage::Registro coletar() const;
    /// Fails with the validator's message, naming no field, when a typed date or time is not one;
    /// an empty one is accepted.
    Status validar() const;

    /// Makes every field read-only (true) or editable where its options allow (false).
    void definirSomenteLeitura(bool somenteLeitura);

signals:
    /// The person changed a field (typing, clicking); not emitted by `mostrar`.
    void editado();

private:
    enum class Tipo { Texto, Marca, Mascarado };
    struct Ligacao {
        QString nome;
        Tipo tipo;
        QPointer<QWidget> widget;
        OpcoesCampo opcoes;
        const storage::Campo* campo;
    };
    const Ligacao* ligacao(const QString& nome) const;
    void adicionar(QWidget* widget, const QString& nome, Tipo tipo, OpcoesCampo opcoes);

    storage::Tabela m_definicao;
    QList<Ligacao> m_ligacoes;
    bool m_somenteLeitura = false;
};

} // namespace cronvel
