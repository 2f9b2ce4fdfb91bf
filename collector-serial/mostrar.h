#pragma once

#include <QList>
#include <QString>

namespace cronvel::coletor {

/// Kind of a notice of the collector.
enum class TipoAviso { Informacao = 0, Pergunta = 1, Aviso = 2, Erro = 3 };

/// Button the person pressed; `Nenhuma` when nothing was shown (a question then counts as No).
enum class Resposta { Nenhuma, Ok, Sim, Nao };

/// How the collector shows its notices and questions: silent in command operation, windows otherwise.
class Mostrar {
public:
    virtual ~Mostrar() = default;
    /// Shows `texto` as a notice of kind `tipo` and returns the button pressed.
    virtual Resposta mostrar(const QString& texto, TipoAviso tipo) = 0;
};

/// Shows nothing and answers nothing: the command operation of the collector.
class MostrarSilencioso : public Mostrar {
public:
    Resposta mostrar(const QString&, TipoAviso) override { return Resposta::Nenhuma; }
};

/// Keeps every notice and answers from a list (then `Nenhuma`); for tests.
class MostrarGravado : public Mostrar {
public:
    struct Aviso {
        QString texto;
        TipoAviso tipo;
    };

    Resposta mostrar(const QString& texto, TipoAviso tipo) override;

    QList<Aviso> avisos;
    QList<Resposta> respostas;
};

/// `texto` with a line break after every ".", every "," and every "!!!", as notices are shown.
QString textoComQuebras(const QString& texto);

} // namespace cronvel::coletor
