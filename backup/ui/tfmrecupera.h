#pragma once

#include "core/dialogo.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QListWidget;

namespace cronvel {

class Sessao;

/// "Recuperação de registros antigos": lists the REGANT copies with a tick box each, appends the
/// punches of the ticked ones to PONTOS and deletes ticked copies.
class TfmRecupera : public QDialog {
    Q_OBJECT
public:
    TfmRecupera(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    QListWidget* listaCopias() const { return m_copias; }
    QListWidget* listaResultado() const { return m_resultado; }

public slots:
    void recuperar();
    void apagar();
    /// Lists the REGANT folder again.
    void listar();

private:
    QStringList marcadas() const; ///< the files of the ticked copies

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QListWidget* m_copias;
    QListWidget* m_resultado;
};

/// "Reindexação de arquivos": rebuilds every table's indexes in order and compacts the database.
class TfmReindexa : public QDialog {
    Q_OBJECT
public:
    TfmReindexa(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    /// The tables shown during the last run, in order.
    QStringList tabelasMostradas() const { return m_mostradas; }

public slots:
    void reindexar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QLabel* m_situacao;
    QStringList m_mostradas;
};

} // namespace cronvel
