// Writes the manual page of cronvel from its usage text and the commands' descriptions (build step).
#include "comandos.h"
#include "manual.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace cronvel::app;

namespace {

QString lerArquivo(const char* caminho, bool* ok) {
    QFile f(QString::fromLocal8Bit(caminho));
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s MODELO DESCRICOES SAIDA VERSAO\n", argv[0]);
        return 2;
    }
    bool lidoModelo = false;
    bool lidasDescricoes = false;
    const QString modelo = lerArquivo(argv[1], &lidoModelo);
    const QString descricoes = lerArquivo(argv[2], &lidasDescricoes);
    if (!lidoModelo || !lidasDescricoes) {
        std::fprintf(stderr, "não foi possível ler %s\n", lidoModelo ? argv[2] : argv[1]);
        return 1;
    }
    QStringList semDescricao;
    const QString pagina = paginaDeManual(modelo, QString::fromLocal8Bit(argv[4]), textoUso(),
                                          lerDescricoes(descricoes), &semDescricao);
    // A command without a description still gets its forms; the test of the manual page names it.
    for (const QString& comando : semDescricao)
        std::fprintf(stderr, "aviso: o comando \"%s\" não tem descrição em %s\n", qPrintable(comando), argv[2]);
    QFile saida(QString::fromLocal8Bit(argv[3]));
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(pagina.toUtf8()) < 0) {
        std::fprintf(stderr, "não foi possível gravar %s\n", argv[3]);
        return 1;
    }
    return 0;
}
