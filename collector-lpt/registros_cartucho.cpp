#include "registros_cartucho.h"

namespace cronvel::cartucho {

CamposCartucho camposDoRegistro(const quint8* r) {
    CamposCartucho campos;
    campos.mes = r[0] & 0x0F;
    campos.dia = (r[0] >> 4) | ((r[1] >> 7) << 4);
    campos.hora = r[1] & 0x1F;
    campos.minuto = r[2] & 0x3F;
    campos.ano = 2000 + (((r[1] >> 5) & 3) | ((r[2] >> 6) << 2));
    campos.cartao = r[3] + 1;
    return campos;
}

std::optional<coletor::RegistroNormalizado> ConverterRegistro(const quint8* registro) {
    const CamposCartucho c = camposDoRegistro(registro);
    if (c.mes < 1 || c.mes > 12 || c.dia < 1 || c.dia > 31 || c.hora > 24 || c.minuto > 60)
        return std::nullopt;
    coletor::RegistroNormalizado n{};
    n[2] = static_cast<quint8>(c.ano - 2000);
    n[3] = static_cast<quint8>(c.mes);
    n[4] = static_cast<quint8>((c.dia & 0x0F) | ((c.hora & 0x0F) << 4));
    n[5] = static_cast<quint8>((c.minuto & 0x3F) | ((c.dia >> 4) << 6) | ((c.hora >> 4) << 7));
    // Cards 100 to 256 need a hundreds digit: two digits alone would turn card 160 into "00" (a
    // punch dropped, then erased with the others) and card 105 into ":5".
    n[11] = static_cast<quint8>(c.cartao / 100);
    n[12] = static_cast<quint8>(((c.cartao / 10) % 10) << 4 | (c.cartao % 10));
    return n;
}

std::optional<layout::TRegistros> MontarRegistro(const coletor::RegistroNormalizado& registro) {
    // The card digits are decimal, so the Dalvex rule "some digit other than 0" is the rule
    // "not zeros only"; the clock number and direction it also fills are in no seven-item layout.
    std::optional<layout::TRegistros> texto = coletor::MontarRegistro(registro, 0);
    if (texto) {
        texto->numRelogio.clear();
        texto->acesso = 0;
    }
    return texto;
}

QString textoNumeroRelogio(int numeroRelogio) {
    return QStringLiteral("%1").arg(numeroRelogio + 1, 2, 10, QChar(u'0')).right(2);
}

} // namespace cronvel::cartucho
