/*
 * Records each notice and replays queued answers for tests, and breaks notice text after every
 * '.', ',' and every run of three '!'.
 */
#include "mostrar.h"

namespace cronvel::coletor {

Resposta MostrarGravado::mostrar(const QString& texto, TipoAviso tipo) {
    avisos.append({texto, tipo});
    return respostas.isEmpty() ? Resposta::Nenhuma : respostas.takeFirst();
}

QString textoComQuebras(const QString& texto) {
    QString resultado;
    for (QChar c : texto) {
        resultado += c;
        if (c == u'.' || c == u',' || (c == u'!' && resultado.endsWith(u"!!!")))
            resultado += u'\n';
    }
    return resultado;
}

} // namespace cronvel::coletor
