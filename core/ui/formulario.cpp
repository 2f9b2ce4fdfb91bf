/*
 * Formulario keeps one Ligacao per bound widget, pointing at the field definition in its own copy
 * of the table, and moves values between a Registro and the widgets by that binding's kind.
 * mostrar turns values into text (dates through core/datas.h, doubles in Brazilian Portuguese),
 * coletar converts back by the catalogue type, and validar checks only the masked fields. The
 * read-only state is kept in m_somenteLeitura so that widgets bound later start in the same state.
 * Widgets destroyed after binding are skipped through their QPointer.
 */
#include "formulario.h"

#include "campomaiusculo.h"

#include "campomascarado.h"
#include "core/datas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QValidator>

namespace cronvel {

using storage::Registro;
using storage::TipoCampo;

namespace {

// Integers ignore surrounding spaces. Numbers use the Brazilian format, so " 1.234,5 " becomes
// 1234.5. Text that fails to parse, an empty field included, becomes a null QVariant. A name
// missing from the table (null campo) and every other type keep the text as typed.
QVariant valorDoTexto(const storage::Campo* campo, const QString& texto) {
    if (!campo)
        return texto;
    switch (campo->tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::InteiroCurto: {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case TipoCampo::Numero: {
        bool ok = false;
        const double n = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto.trimmed(), &ok);
        return ok ? QVariant(n) : QVariant();
    }
    default:
        return texto;
    }
}

QString textoDoValor(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDate)
        return textoData(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return textoDataHora(valor.toDateTime());
    if (valor.typeId() == QMetaType::Double)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.toDouble(), 'f', -1);
    return valor.toString();
}

} // namespace

Formulario::Formulario(const storage::Tabela& definicao, QObject* parent)
    : QObject(parent), m_definicao(definicao) {}

void Formulario::adicionar(QWidget* widget, const QString& nome, Tipo tipo, OpcoesCampo opcoes) {
    // campo(nome) is null for a name the table lacks; such a binding is then treated as plain text
    // everywhere.
    m_ligacoes.append({nome, tipo, widget, opcoes, m_definicao.campo(nome)});
    // The copy of the definition lives as long as this form, and so do the field pointers into it.
}

QLineEdit* Formulario::ligar(QLineEdit* campo, const QString& nome, OpcoesCampo opcoes) {
    adicionar(campo, nome, Tipo::Texto, opcoes);
    const storage::Campo* def = m_definicao.campo(nome);
    // Only text fields with a positive width get a maximum length.
    if (def && def->tipo == TipoCampo::Texto && def->largura > 0)
        campo->setMaxLength(def->largura);
    if (opcoes.testFlag(OpcaoCampo::Maiusculas))
        forcarMaiusculas(campo);
    campo->setReadOnly(m_somenteLeitura || opcoes.testFlag(OpcaoCampo::SomenteLeitura));
    // textEdited fires only on typing, not on setText, which is why mostrar never emits editado.
    connect(campo, &QLineEdit::textEdited, this, &Formulario::editado);
    return campo;
}

QCheckBox* Formulario::ligar(QCheckBox* campo, const QString& nome, OpcoesCampo opcoes) {
    adicionar(campo, nome, Tipo::Marca, opcoes);
    // A check box is disabled instead, since QCheckBox has no read-only mode. clicked, like
    // textEdited, is not emitted by setChecked.
    campo->setEnabled(!(m_somenteLeitura || opcoes.testFlag(OpcaoCampo::SomenteLeitura)));
    connect(campo, &QCheckBox::clicked, this, &Formulario::editado);
    return campo;
}

CampoMascarado* Formulario::ligar(CampoMascarado* campo, const QString& nome, OpcoesCampo opcoes) {
    adicionar(campo, nome, Tipo::Mascarado, opcoes);
    campo->setReadOnly(m_somenteLeitura || opcoes.testFlag(OpcaoCampo::SomenteLeitura));
    connect(campo, &QLineEdit::textEdited, this, &Formulario::editado);
    return campo;
}

const Formulario::Ligacao* Formulario::ligacao(const QString& nome) const {
    // The comparison ignores case, and with duplicate names the first binding wins.
    for (const Ligacao& l : m_ligacoes)
        if (l.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QWidget* Formulario::widget(const QString& nome) const {
    const Ligacao* l = ligacao(nome);
    return l ? l->widget.data() : nullptr;
}

QStringList Formulario::nomes() const {
    QStringList lista;
    for (const Ligacao& l : m_ligacoes)
        lista << l.nome;
    return lista;
}

void Formulario::mostrar(const Registro& registro) {
    for (const Ligacao& l : m_ligacoes) {
        if (!l.widget)
            continue;
        const QVariant valor = registro.valor(l.nome);
        switch (l.tipo) {
        case Tipo::Texto:
            // The static casts rely on tipo having been recorded by the ligar overload that
            // matches the widget.
            static_cast<QLineEdit*>(l.widget.data())->setText(textoDoValor(valor));
            break;
        case Tipo::Marca:
            static_cast<QCheckBox*>(l.widget.data())->setChecked(valor.toBool());
            break;
        case Tipo::Mascarado: {
            auto* campo = static_cast<CampoMascarado*>(l.widget.data());
            // Only QDate and QDateTime values go through the mask's setters. Any other value, such
            // as a time kept as text, is written as it stands.
            if (valor.typeId() == QMetaType::QDate)
                campo->definirData(valor.toDate());
            else if (valor.typeId() == QMetaType::QDateTime)
                campo->definirDataHora(valor.toDateTime());
            else
                campo->setText(valor.toString());
            break;
        }
        }
    }
}

Registro Formulario::coletar() const {
    Registro r;
    for (const Ligacao& l : m_ligacoes) {
        if (!l.widget)
            continue;
        switch (l.tipo) {
        case Tipo::Texto:
            r.define(l.nome, valorDoTexto(l.campo, static_cast<QLineEdit*>(l.widget.data())->text()));
            break;
        case Tipo::Marca:
            r.define(l.nome, static_cast<QCheckBox*>(l.widget.data())->isChecked());
            break;
        case Tipo::Mascarado: {
            const auto* campo = static_cast<CampoMascarado*>(l.widget.data());
            // A binding with no definition is treated as a text field.
            const TipoCampo tipo = l.campo ? l.campo->tipo : TipoCampo::Texto;
            // An empty mask gives an empty string for a text field and null for any other type. A
            // date the validators reject falls through to the typed text, for example "31/02/2024"
            // into a Data field, which validar reports beforehand.
            if (campo->vazio())
                r.define(l.nome, tipo == TipoCampo::Texto ? QVariant(QString()) : QVariant());
            else if (tipo == TipoCampo::Data && campo->data())
                r.define(l.nome, *campo->data());
            else if (tipo == TipoCampo::DataHora && campo->dataHora())
                r.define(l.nome, *campo->dataHora());
            else
                r.define(l.nome, campo->textoDigitado());
            break;
        }
        }
    }
    return r;
}

// Only the first invalid masked field is reported, in binding order. Fields that are not masked
// are never checked here.
Status Formulario::validar() const {
    for (const Ligacao& l : m_ligacoes) {
        if (l.tipo != Tipo::Mascarado || !l.widget)
            continue;
        const auto* campo = static_cast<CampoMascarado*>(l.widget.data());
        if (campo->vazio() || campo->valido())
            continue;
        switch (campo->mascara()) {
        case Mascara::Data:
            return Status::falha(mensagemDataInvalida());
        case Mascara::Hora:
            return Status::falha(mensagemHoraInvalida());
        case Mascara::DataHora:
            return Status::falha(mensagemDataHoraInvalida());
        }
    }
    return {};
}

// CampoMascarado derives from QLineEdit, so masked fields also become read-only and keep their
// text selectable. Check boxes are disabled. The stored flag also applies to fields bound later.
void Formulario::definirSomenteLeitura(bool somenteLeitura) {
    m_somenteLeitura = somenteLeitura;
    for (const Ligacao& l : m_ligacoes) {
        if (!l.widget)
            continue;
        const bool bloqueado = somenteLeitura || l.opcoes.testFlag(OpcaoCampo::SomenteLeitura);
        if (auto* linha = qobject_cast<QLineEdit*>(l.widget.data()))
            linha->setReadOnly(bloqueado);
        else
            l.widget->setEnabled(!bloqueado);
    }
}

} // namespace cronvel
