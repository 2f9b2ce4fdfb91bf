/*
 * Builds the editor for PARAMETR rows with the same navigator, form and hooks as the schedule
 * editor. Columns kept as plain values are bound to visible edits and checkboxes. The accumulation
 * type, the weekday extra types, the night window and the bank validity are shown as radio buttons
 * and combos but stored in hidden bound edits. The registroMudou handler copies each hidden value
 * into its control, and each control's handler puts the row into edition before writing its choice
 * back. Band widths are limited while typing by ValidadorLarguraFaixa and checked again by
 * antesGravar, and a new row receives the default parameters under the first free code.
 */
#include "tfmparametros.h"

#include "calc/parametros.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/formulario.h"
#include "core/ui/formulariorolavel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace cronvel {

using storage::Registro;

namespace {
const QString PARAMETR = QStringLiteral("PARAMETR");

/// A band width typed as "hh:mm": two hour digits, which may pass 23 for weekly and monthly accumulation
/// (read as days plus a time of day), and minutes 00 to 59. Blank is no band.
class ValidadorLarguraFaixa : public QValidator {
public:
    using QValidator::QValidator;

    // Blank, or exactly two hour digits, a colon and minutes 00 to 59: "07:30" and "30:00" pass,
    // while "7:30" and "12:3" do not.
    static bool completa(const QString& texto) {
        static const QRegularExpression hhmm(QStringLiteral("^\\d{2}:[0-5]\\d$"));
        return texto.isEmpty() || hhmm.match(texto).hasMatch();
    }

    State validate(QString& texto, int&) const override {
        // Matches the prefixes that can still grow into a complete value: up to two digits, then
        // optionally a colon and a first minute digit from 0 to 5.
        static const QRegularExpression parcial(QStringLiteral("^\\d{0,2}(:([0-5]\\d?)?)?$"));
        // A complete value is Acceptable. A partial one is Intermediate, which QLineEdit keeps
        // while typing but does not treat as finished. Anything else is Invalid, so the keystroke
        // is rejected.
        if (completa(texto))
            return Acceptable;
        // For example "1", "12:" and "12:3" are Intermediate, while "123" and "12:6" are Invalid.
        return parcial.match(texto).hasMatch() ? Intermediate : Invalid;
    }

    /// Completes what can be read one way only: "7" and "7:" as "07:00", "7:30" as "07:30".
    void fixup(QString& texto) const override {
        // One or two hour digits, an optional colon and optionally exactly two minute digits.
        // "12:3" does not match and is left as typed, so antesGravar refuses it later.
        static const QRegularExpression partes(QStringLiteral("^(\\d{1,2})(?::(\\d{2})?)?$"));
        const QRegularExpressionMatch m = partes.match(texto);
        if (!m.hasMatch())
            return;
        const QString minutos = m.captured(2);
        // "7" and "7:" become "07:00", "7:30" becomes "07:30", and "12:45" comes out unchanged.
        texto = m.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
                (minutos.isEmpty() ? QStringLiteral("00") : minutos);
    }
};

/// The group caption and band of a band-width field, for the message that refuses it.
QString nomeFaixa(const QString& campo) {
    // The field names follow the patterns built in the constructor; for example
    // "EXTRANOTURNATIPO2F3" gives "Extras noturnas 2, Faixa 3" and "EXTRATIPO1F2" gives "Extras 1,
    // Faixa 2".
    static const QRegularExpression nome(QStringLiteral("^(EXTRA|EXTRANOTURNA)TIPO(\\d)F(\\d)$"));
    const QRegularExpressionMatch m = nome.match(campo);
    const QString grupo = m.captured(1) == QLatin1String("EXTRA") ? QStringLiteral("Extras") : QStringLiteral("Extras noturnas");
    return QStringLiteral("%1 %2, Faixa %3").arg(grupo, m.captured(2), m.captured(3));
}
} // namespace

// Controls the constructor creates and the later signal handlers and antesGravar read back. Each
// combo and the radio group are paired with the hidden edit bound to their column.
struct TfmParametros::Private {
    QButtonGroup* acumulo = nullptr;
    QLineEdit* campoAcumulo = nullptr;
    // One pair per weekday or holiday column: the visible combo and the hidden edit that holds its
    // value.
    QList<QPair<QComboBox*, QLineEdit*>> tiposDoDia;
    QComboBox* janelaNoturna = nullptr;
    QLineEdit* campoJanelaNoturna = nullptr;
    QComboBox* validadeBanco = nullptr;
    QLineEdit* campoValidadeBanco = nullptr;
    // The width and percent edits of types 2 and 3, for both extras and night extras; they are
    // enabled only under daily accumulation.
    QList<QWidget*> faixasTipos2e3;
    // All eighteen width edits (two groups, three types, three bands) that antesGravar checks
    // before a save.
    QList<QLineEdit*> larguras;
};

TfmParametros::TfmParametros(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>()), m_cursor(banco, PARAMETR), m_dialogo(dialogo),
      m_formulario(new Formulario(*storage::tabela(PARAMETR, storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)) {
    setObjectName(QStringLiteral("TfmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    // As in the schedule editor, a failed open is reported and the window is still built.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    const QList<QPair<BotaoNavegacao, const char*>> dicas{
        {BotaoNavegacao::Primeiro, "Primeiro"}, {BotaoNavegacao::Anterior, "Anterior"},
        {BotaoNavegacao::Proximo, "Próximo"},   {BotaoNavegacao::Ultimo, "Último"},
        {BotaoNavegacao::Incluir, "Inclui"},    {BotaoNavegacao::Excluir, "Exclui"},
        {BotaoNavegacao::Editar, "Altera"},     {BotaoNavegacao::Gravar, "Confirma"},
        {BotaoNavegacao::Cancelar, "Cancela"}};
    for (const auto& [botao, dica] : dicas)
        m_navegador->definirDica(botao, QString::fromUtf8(dica));

    // Each bound text edit is named "ed" plus its column; antesGravar recovers the column from
    // that name with mid(2).
    auto texto = [this](const QString& nome, const QString& dica = {}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("ed") + nome);
        e->setToolTip(dica);
        m_formulario->ligar(e, nome);
        return e;
    };
    auto hora = [this](const QString& nome, const QString& dica) {
        auto* e = new CampoMascarado(Mascara::Hora, this);
        e->setObjectName(QStringLiteral("ed") + nome);
        e->setToolTip(dica);
        m_formulario->ligar(e, nome);
        return e;
    };
    // Checkboxes are named "ck" plus their column and bound to it as flags.
    auto marca = [this](const QString& nome, const QString& rotulo, const QString& dica) {
        auto* c = new QCheckBox(rotulo, this);
        c->setObjectName(QStringLiteral("ck") + nome);
        c->setToolTip(dica);
        m_formulario->ligar(c, nome);
        return c;
    };
    auto grupo = [this](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        return g;
    };

    auto* codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("edCODIGO"));
    // Read-only because aposIncluir assigns the code.
    m_formulario->ligar(codigo, QStringLiteral("CODIGO"), OpcaoCampo::SomenteLeitura);
    auto* identificacao = new QFormLayout;
    identificacao->addRow(QStringLiteral("Código"), codigo);
    identificacao->addRow(QStringLiteral("Descrição"), texto(QStringLiteral("DESCRICAO")));

    auto* horaExtra = grupo(QStringLiteral("Hora Extra"));
    auto* lhe = new QVBoxLayout(horaExtra);
    lhe->addWidget(marca(QStringLiteral("HEXTRA_ANTES"), QStringLiteral("Antes do 1º Período "),
                         QStringLiteral("Contar hora extra realizada antes do 1o período de trabalho")));
    lhe->addWidget(marca(QStringLiteral("HEXTRA_ENTRE"), QStringLiteral("Entre o 1º Período e o 2º Período"),
                         QStringLiteral("Contar hora extra realizada entre o 1o período e o 2o período de trabalho")));
    lhe->addWidget(marca(QStringLiteral("HEXTRA_DEPOIS"), QStringLiteral("Depois do 2º Período"),
                         QStringLiteral("Contar hora extra realizada depois do 2o período de trabalho")));

    auto* compensar = grupo(QStringLiteral("Compensar falta (mesmo dia de trabalho)"));
    (new QVBoxLayout(compensar))
        ->addWidget(marca(QStringLiteral("COMP_FALTA_EXTRA"), QStringLiteral("Compensar faltas com horas extras"), {}));

    auto* noturno = grupo(QStringLiteral("Controles no período noturno"));
    (new QVBoxLayout(noturno))
        ->addWidget(marca(QStringLiteral("SEPARAHORANOTURNA"), QStringLiteral("Adicional noturno de 22:00 às 05:00"),
                          QStringLiteral("Separa Horas extras noturnas e Adicional Noturno. Caso queira controlar o "
                                         "valor, basta deixar marcado a opção abaixo e determinar seu respectivo valor")));

    auto* proximo = grupo(QStringLiteral("Próximo dia"));
    (new QFormLayout(proximo))
        ->addRow(QStringLiteral("Horas para considerar mesmo dia"),
                 hora(QStringLiteral("QTD_HORAS_FIM"),
                      QStringLiteral("Quantidade de Horas após fim do período p/ considerar como marcação no mesmo "
                                     "dia. Ex: 06:00")));

    auto* tolerancia = grupo(QStringLiteral("Tolerância"));
    auto* lt = new QFormLayout(tolerancia);
    lt->addRow(QStringLiteral("Faltas"), texto(QStringLiteral("TOLERA_FALTA"),
                                             QStringLiteral("Tolerância em minutos para começar a contar horas extras e faltas")));
    lt->addRow(QStringLiteral("Extras"), texto(QStringLiteral("TOLERA_ES"),
                                             QStringLiteral("Tolerância em minutos para começar a contar horas extras")));

    auto* batidas = grupo(QStringLiteral("Tol. p/ Batidas"));
    auto* lb = new QFormLayout(batidas);
    // One masked hour field per punch, bound to TEMPOAPROX1 through TEMPOAPROX4.
    for (int i = 1; i <= 4; ++i)
        lb->addRow(QStringLiteral("%1ª batida").arg(i),
                   hora(QStringLiteral("TEMPOAPROX%1").arg(i),
                        QStringLiteral("Tempo antes e após a batida para considerar a mesma como o horário de trabalho")));

    // Choices stored as one-character texts go through hidden bound edits, so the navigator
    // collects them like any other field.
    auto oculto = [this](const QString& nome) {
        // Named like the visible edits, so campo() finds the hidden ones too.
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("ed") + nome);
        e->hide();
        m_formulario->ligar(e, nome);
        return e;
    };
    auto* acumulo = grupo(QStringLiteral("Tipo de acúmulo"));
    auto* la = new QHBoxLayout(acumulo);
    // The button ids 0, 1 and 2 are the values stored in TIPOACUMULOEXTRAS: daily, weekly and
    // monthly, in label order.
    d->acumulo = new QButtonGroup(this);
    d->campoAcumulo = oculto(QStringLiteral("TIPOACUMULOEXTRAS"));
    const char* const acumulos[3] = {"Diário", "Semanal ", "Mensal"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(acumulos[i]), acumulo);
        r->setObjectName(QStringLiteral("rbAcumulo%1").arg(i));
        d->acumulo->addButton(r, i);
        la->addWidget(r);
    }

    // Builds one group of three bands for one type. The title receives the type, and the width and
    // percent patterns receive the type and then the band. For example, "EXTRATIPO%1F%2" with type
    // 2 and band 3 gives "EXTRATIPO2F3".
    auto faixas = [&](const QString& titulo, const QString& largura, const QString& rotulo, int tipo) {
        auto* g = grupo(titulo.arg(tipo));
        auto* lf = new QGridLayout(g);
        lf->addWidget(new QLabel(QStringLiteral("Horas"), g), 0, 1);
        lf->addWidget(new QLabel(QStringLiteral("%"), g), 0, 2);
        for (int f = 1; f <= 3; ++f) {
            lf->addWidget(new QLabel(QStringLiteral("Faixa %1").arg(f), g), f, 0);
            QLineEdit* w = texto(largura.arg(tipo).arg(f));
            // The validator is parented to its edit, so it goes away with the edit.
            w->setValidator(new ValidadorLarguraFaixa(w));
            w->setPlaceholderText(QStringLiteral("hh:mm"));
            d->larguras << w;
            QLineEdit* v = texto(rotulo.arg(tipo).arg(f));
            // Percent: up to three digits, and blank is allowed.
            v->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}$")), v));
            lf->addWidget(w, f, 1);
            lf->addWidget(v, f, 2);
            // Only types 2 and 3 are collected, so type 1 stays editable under every accumulation.
            if (tipo > 1)
                d->faixasTipos2e3 << w << v;
        }
        return g;
    };
    auto* bandas = new QGridLayout;
    // Row 0 holds the extra groups and row 1 the night groups, with one column per type at tipo −
    // 1.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        bandas->addWidget(faixas(QStringLiteral("Extras %1"), QStringLiteral("EXTRATIPO%1F%2"),
                                 QStringLiteral("VALOREXTRATIPO%1F%2"), tipo),
                          0, tipo - 1);
        bandas->addWidget(faixas(QStringLiteral("Extras noturnas %1"), QStringLiteral("EXTRANOTURNATIPO%1F%2"),
                                 QStringLiteral("VALOREXTNOTTIPO%1F%2"), tipo),
                          1, tipo - 1);
    }

    auto* tipos = grupo(QStringLiteral("Selecione o tipo de extras para cada dia da semana"));
    auto* ltp = new QGridLayout(tipos);
    const char* const dias[8] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo", "Feriado"};
    // Shown Monday first. ordem maps each position on screen to the calc day constant that indexes
    // camposTipoExtra, so the screen order and the storage order differ.
    const int ordem[8] = {calc::Segunda, calc::Terca, calc::Quarta, calc::Quinta,
                          calc::Sexta,   calc::Sabado, calc::Domingo, calc::Feriado};
    for (int i = 0; i < 8; ++i) {
        auto* escolha = new QComboBox(tipos);
        // Items "1" to "3" sit at indices 0 to 2, so the stored type is the index plus one.
        escolha->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        const QString campoTipo = calc::camposTipoExtra()[ordem[i]];
        escolha->setObjectName(QStringLiteral("cb") + campoTipo);
        ltp->addWidget(new QLabel(QString::fromUtf8(dias[i]), tipos), 0, i);
        ltp->addWidget(escolha, 1, i);
        // The combo itself is not bound; only its hidden edit carries the column.
        d->tiposDoDia.append({escolha, oculto(campoTipo)});
    }

    auto* legislacao = grupo(QStringLiteral("Legislação"));
    auto* ll = new QFormLayout(legislacao);
    ll->addRow(
        marca(QStringLiteral("HORANOTURNAREDUZIDA"), QStringLiteral("Hora noturna reduzida (52min30s)"),
              QStringLiteral("Hora noturna reduzida (CLT art. 73 §1º): cada minuto noturno conta 60/52,5 "
                             "minuto; 22:00 às 05:00 trabalhadas contam 08:00. Só na janela urbana")));
    // JANELANOTURNA stores the combo index, 0 to 2, as text.
    d->campoJanelaNoturna = oculto(QStringLiteral("JANELANOTURNA"));
    d->janelaNoturna = new QComboBox(legislacao);
    d->janelaNoturna->setObjectName(QStringLiteral("cbJANELANOTURNA"));
    d->janelaNoturna->addItems({QStringLiteral("Urbana 22:00 às 05:00"),
                                QStringLiteral("Rural lavoura 21:00 às 05:00"),
                                QStringLiteral("Rural pecuária 20:00 às 04:00")});
    d->janelaNoturna->setToolTip(QStringLiteral(
        "Janela do horário noturno (CLT art. 73 §2º; rural: Lei 5.889/73, sem hora reduzida)"));
    ll->addRow(QStringLiteral("Horário noturno"), d->janelaNoturna);
    ll->addRow(marca(QStringLiteral("PRORROGANOTURNO"), QStringLiteral("Prorrogação do horário noturno"),
                     QStringLiteral("Prorrogação do horário noturno (Súmula 60 TST): cumprida toda a janela "
                                    "noturna, o trabalho que segue sem intervalo depois do seu fim também é "
                                    "noturno. Vale com o adicional noturno ou a hora reduzida")));
    ll->addRow(
        marca(QStringLiteral("DSR"), QStringLiteral("Descontar DSR"),
              QStringLiteral("Descanso semanal remunerado (Lei 605/49 art. 6º): a semana com falta não "
                             "abonada perde o DSR, lançado em \"DSR descontado\" no seu último dia")));
    ll->addRow(marca(QStringLiteral("DSRATRASO"), QStringLiteral("Atrasos também descontam DSR"),
                     QStringLiteral("Lei 605/49 art. 6º: o dia com batidas que deve horas (atraso ou saída "
                                    "antecipada) também faz a semana perder o DSR")));
    ll->addRow(
        marca(QStringLiteral("DSRFERIADO"), QStringLiteral("Descontar feriados da semana"),
              QStringLiteral("Lei 605/49 art. 6º: a semana que perde o DSR perde também o descanso dos "
                             "seus feriados")));
    ll->addRow(marca(QStringLiteral("INTERVALOMINIMO"), QStringLiteral("Intervalo mínimo no dia"),
                     QStringLiteral("Intervalo para repouso e alimentação (CLT art. 71 §4º, Lei 13.467/2017): "
                                    "acima de 6 horas, 1 hora; acima de 4 horas, 15 minutos. Os minutos que "
                                    "faltam vão para \"Intervalo suprimido\"")));
    ll->addRow(marca(QStringLiteral("INTERJORNADA"), QStringLiteral("Intervalo entre jornadas"),
                     QStringLiteral("Intervalo entre jornadas (CLT art. 66, OJ 355 TST): menos de 11 horas entre "
                                    "a última saída e a primeira entrada do dia seguinte; os minutos que faltam "
                                    "vão para \"Interjornada\" e o dia aparece nas ocorrências")));
    // Whole minutes with up to three digits; blank is allowed.
    auto minutos = [&](const QString& nome, const QString& dica) {
        QLineEdit* e = texto(nome, dica);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}$")), e));
        return e;
    };
    ll->addRow(
        QStringLiteral("Tolerância por marcação"),
        minutos(QStringLiteral("TOLERANCIAMARCACAO"),
                QStringLiteral("Tolerância por marcação em minutos (CLT art. 58 §1º, Súmula 366 TST): "
                               "diferenças de cada batida até este valor, somando até o limite diário, não "
                               "contam; acima, contam inteiras. 0 desliga e vale a tolerância do dia")));
    ll->addRow(QStringLiteral("Limite diário"),
               minutos(QStringLiteral("TOLERANCIADIARIA"),
                       QStringLiteral("Soma máxima, em minutos, das diferenças toleradas por marcação no dia "
                                      "(CLT art. 58 §1º: 10 minutos)")));

    auto* grupoBanco = grupo(QStringLiteral("Banco de horas"));
    auto* lbh = new QGridLayout(grupoBanco);
    lbh->addWidget(marca(QStringLiteral("BANCOHORAS"), QStringLiteral("Usar banco de horas"),
                         QStringLiteral("Banco de horas (CLT art. 59 §2º): as horas extras das faixas com fator vão "
                                        "para o banco em vez de serem pagas; o que não for compensado no prazo é "
                                        "pago como extra")),
                   0, 0, 1, 2);
    lbh->addWidget(marca(QStringLiteral("BANCOFALTA"), QStringLiteral("Faltas debitam o banco"),
                         QStringLiteral("O dia de falta sem batidas debita do banco as horas previstas")),
                   1, 0, 1, 2);
    lbh->addWidget(marca(QStringLiteral("BANCOATRASO"), QStringLiteral("Atrasos debitam o banco"),
                         QStringLiteral("As horas devidas num dia com batidas (atraso ou saída antecipada) "
                                        "debitam do banco")),
                   2, 0, 1, 2);
    lbh->addWidget(marca(QStringLiteral("BANCONAOAUTORIZADA"), QStringLiteral("Extras não autorizadas ao banco"),
                         QStringLiteral("A hora extra não autorizada antes (Extras autorizadas) vai para o banco, "
                                        "a 100% na faixa sem fator; a autorizada segue os fatores")),
                   3, 0, 1, 2);
    lbh->addWidget(marca(QStringLiteral("BANCOZERAR"), QStringLiteral("Zerar saldo no fechamento"),
                         QStringLiteral("No fechamento do mês do banco o saldo credor é pago como extra e o "
                                        "devedor é descontado")),
                   4, 0, 1, 2);
    auto limite = [&](const QString& nome, const QString& dica) {
        QLineEdit* e = texto(nome, dica);
        // Up to three hour digits, then optionally a colon and up to two minute digits, the first
        // from 0 to 5. A full match is Acceptable, so values such as "5" or "10:" are kept exactly
        // as typed.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}(:[0-5]?\\d?)?$")), e));
        e->setPlaceholderText(QStringLiteral("hh:mm"));
        return e;
    };
    lbh->addWidget(new QLabel(QStringLiteral("Limite por dia"), grupoBanco), 5, 0);
    lbh->addWidget(limite(QStringLiteral("BANCOLIMITEDIA"),
                          QStringLiteral("Crédito máximo do banco num dia (hh:mm); o que passar é pago. Vazio: sem "
                                         "limite")),
                   5, 1);
    lbh->addWidget(new QLabel(QStringLiteral("Limite por mês"), grupoBanco), 6, 0);
    lbh->addWidget(limite(QStringLiteral("BANCOLIMITEMES"),
                          QStringLiteral("Crédito máximo do banco num mês do banco (hhh:mm); o que passar é pago. "
                                         "Vazio: sem limite")),
                   6, 1);
    // BANCOVALIDADE stores months (1, 6 or 12) rather than the combo index; the handlers below map
    // between the two.
    d->campoValidadeBanco = oculto(QStringLiteral("BANCOVALIDADE"));
    d->validadeBanco = new QComboBox(grupoBanco);
    d->validadeBanco->setObjectName(QStringLiteral("cbBANCOVALIDADE"));
    d->validadeBanco->addItems({QStringLiteral("1 mês (acordo tácito)"), QStringLiteral("6 meses (acordo individual)"),
                                QStringLiteral("12 meses (acordo coletivo)")});
    d->validadeBanco->setToolTip(QStringLiteral("Prazo de compensação (CLT art. 59 §2º, §5º e §6º): o crédito não "
                                                "usado no prazo vence e é pago como hora extra"));
    lbh->addWidget(new QLabel(QStringLiteral("Validade do crédito"), grupoBanco), 7, 0);
    lbh->addWidget(d->validadeBanco, 7, 1);
    QLineEdit* fechamento = texto(QStringLiteral("BANCOFECHAMENTO"),
                                  QStringLiteral("Último dia do mês do banco (1 a 31); 0: o último dia do mês"));
    fechamento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([0-9]|[12][0-9]|3[01])?$")), fechamento));
    lbh->addWidget(new QLabel(QStringLiteral("Dia de fechamento"), grupoBanco), 8, 0);
    lbh->addWidget(fechamento, 8, 1);
    auto* fatores = new QGridLayout;
    fatores->addWidget(new QLabel(QStringLiteral("Fator % (0: pago)"), grupoBanco), 0, 0);
    for (int faixa = 1; faixa <= 3; ++faixa)
        fatores->addWidget(new QLabel(QStringLiteral("Faixa %1").arg(faixa), grupoBanco), 0, faixa);
    int linhaFator = 1;
    // Two sets of patterns: extra factors BANCOFATOR<type>F<band>, then night factors
    // BANCOFATNOT<type>F<band>. linhaFator keeps counting across both, so rows 1 to 3 are extras
    // and rows 4 to 6 are night extras.
    for (const auto& [modelo, rotulo] :
         {std::pair{QStringLiteral("BANCOFATOR%1F%2"), QStringLiteral("Extras %1")},
          std::pair{QStringLiteral("BANCOFATNOT%1F%2"), QStringLiteral("Noturnas %1")}}) {
        for (int tipo = 1; tipo <= 3; ++tipo, ++linhaFator) {
            fatores->addWidget(new QLabel(rotulo.arg(tipo), grupoBanco), linhaFator, 0);
            for (int faixa = 1; faixa <= 3; ++faixa) {
                QLineEdit* f = texto(modelo.arg(tipo).arg(faixa),
                                     QStringLiteral("Minutos creditados no banco por 100 minutos de extra desta "
                                                    "faixa (150: 1 hora vale 1:30); 0 deixa a faixa paga"));
                // Factor: up to three digits, and blank is allowed.
                f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}$")), f));
                f->setMaximumWidth(48);
                fatores->addWidget(f, linhaFator, faixa);
            }
        }
    }
    // The factor grid spans all nine rows (0 to 8) of the bank group, in its third column.
    lbh->addLayout(fatores, 0, 2, 9, 1);

    QPushButton* retorna = botaoRetorna(this);

    auto* regras = new QGridLayout;
    regras->addWidget(horaExtra, 0, 0);
    regras->addWidget(compensar, 1, 0);
    regras->addWidget(noturno, 2, 0);
    regras->addWidget(proximo, 0, 1);
    regras->addWidget(tolerancia, 1, 1);
    regras->addWidget(acumulo, 2, 1);
    regras->addWidget(batidas, 0, 2, 3, 1);
    regras->addWidget(legislacao, 0, 3, 3, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(retorna);
    auto* coluna = new QVBoxLayout;
    coluna->addLayout(identificacao);
    coluna->addLayout(regras);
    coluna->addLayout(bandas);
    coluna->addWidget(tipos);
    coluna->addWidget(grupoBanco);
    montarFormularioRolavel(this, coluna, rodape, m_navegador);

    // The type 2 and 3 widths and percents can be edited only under daily accumulation (id 0).
    auto aplicarAcumulo = [this](int tipo) {
        for (QWidget* w : d->faixasTipos2e3)
            w->setEnabled(tipo == 0);
    };
    // The shown row decides the choices; a choice the person makes puts the row into edition.
    connect(m_navegador, &BarraNavegacao::registroMudou, this, [this, aplicarAcumulo] {
        // The stored accumulation is clamped to 0..2, so blank or non-numeric text shows as daily
        // and "5" shows as monthly. The hidden text itself is left unchanged.
        const int tipo = qBound(0, d->campoAcumulo->text().toInt(), 2);
        d->acumulo->button(tipo)->setChecked(true);
        aplicarAcumulo(tipo);
        for (const auto& [escolha, campoTipo] : d->tiposDoDia)
            escolha->setCurrentIndex(calc::lerTipoExtra(campoTipo->text()) - 1);
        const int janela = d->campoJanelaNoturna->text().toInt();
        // Any value outside 0..2, blank included, shows the first window.
        d->janelaNoturna->setCurrentIndex(janela >= 0 && janela <= 2 ? janela : 0);
        const int validade = d->campoValidadeBanco->text().toInt();
        // Months to index: 1 gives 0 and 12 gives 2. Any other value, blank included, shows the
        // 6-month item at index 1.
        d->validadeBanco->setCurrentIndex(validade == 1 ? 0 : validade == 12 ? 2 : 1);
    });
    connect(d->validadeBanco, &QComboBox::activated, this, [this](int indice) {
        // Each control handler first puts the row into edition, and writes nothing if the
        // navigator refuses.
        if (!m_navegador->emEdicao() && !m_navegador->editar())
            return;
        // Index back to months: 0 gives 1, 2 gives 12, and 1 gives 6.
        d->campoValidadeBanco->setText(QString::number(indice == 0 ? 1 : indice == 2 ? 12 : 6));
    });
    connect(d->janelaNoturna, &QComboBox::activated, this, [this](int indice) {
        if (!m_navegador->emEdicao() && !m_navegador->editar())
            return;
        d->campoJanelaNoturna->setText(QString::number(indice));
    });
    connect(d->acumulo, &QButtonGroup::idClicked, this, [this, aplicarAcumulo](int tipo) {
        if (!m_navegador->emEdicao() && !m_navegador->editar())
            return;
        // Stores the button id, then enables or greys out the type 2 and 3 bands at once.
        d->campoAcumulo->setText(QString::number(tipo));
        aplicarAcumulo(tipo);
    });
    for (const auto& [escolha, campoTipo] : d->tiposDoDia) {
        connect(escolha, &QComboBox::activated, this, [this, escolha = escolha, campoTipo = campoTipo](int indice) {
            if (!m_navegador->emEdicao() && !m_navegador->editar())
                return;
            // Index 0..2 is stored as "1".."3".
            campoTipo->setText(QString::number(indice + 1));
            Q_UNUSED(escolha);
        });
    }

    GanchosNavegacao& g = m_navegador->ganchos;
    // A width still half typed ("12:3") is refused; greyed-out widths are not the person's to fix.
    g.antesGravar = [this](const Registro& registro, EstadoEdicao) -> Status {
        // The column is the object name without its "ed" prefix, so "edEXTRATIPO1F2" gives
        // "EXTRATIPO1F2". The value is read from the row being saved, not from the edit.
        for (QLineEdit* largura : d->larguras) {
            const QString campo = largura->objectName().mid(2);
            const QString valor = registro.texto(campo).trimmed();
            // Blank counts as complete, so a save stops only on a filled, incomplete, enabled
            // width. For example, "12:3" in EXTRATIPO1F2 produces a message beginning "Extras 1,
            // Faixa 2: "12:3"".
            if (!largura->isEnabled() || ValidadorLarguraFaixa::completa(valor))
                continue;
            // Focus moves to the first offending width, and only that one is reported.
            largura->setFocus(Qt::OtherFocusReason);
            return Status::falha(QStringLiteral("%1: \"%2\" não é uma quantidade de horas. Informe hh:mm, "
                                                "por exemplo 07:30 ou 30:00.")
                                     .arg(nomeFaixa(campo), valor));
        }
        // A default Status means the save may go on.
        return {};
    };
    // The same free-code fill as the schedule editor, with the defaults from
    // calc::parametrosPadrao.
    g.aposIncluir = [this](Registro& novo) {
        QStringList codigos;
        if (const auto linhas = m_cursor.banco().consulta(PARAMETR, QStringLiteral("SELECT CODIGO FROM PARAMETR")))
            for (const Registro& r : linhas.valor())
                codigos << r.texto(QStringLiteral("CODIGO"));
        const QString codigo = calc::primeiroCodigoLivre(codigos);
        if (codigo.isEmpty())
            return false; // all 999 codes are taken: no row, as with every three-digit register
        const Registro padrao = calc::parametrosPadrao(codigo);
        for (const QString& campo : padrao.campos())
            novo.define(campo, padrao.valor(campo));
        // The DESCRICAO edit created by texto() above; the code field is read-only.
        campo(QStringLiteral("DESCRICAO"))->setFocus(Qt::OtherFocusReason);
        return true;
    };
    // Runs after every field, including the hidden ones, is bound and the hooks are set.
    m_navegador->ligarFormulario(m_formulario);
}

TfmParametros::~TfmParametros() = default;

QLineEdit* TfmParametros::campo(const QString& nome) const {
    return qobject_cast<QLineEdit*>(m_formulario->widget(nome));
}

// QButtonGroup::button returns null for an id it does not hold, so any id outside 0..2 yields
// null.
QRadioButton* TfmParametros::opcaoAcumulo(int tipo) const {
    return qobject_cast<QRadioButton*>(d->acumulo->button(tipo));
}

// As in the schedule editor: an open edit is offered for saving, and cancelar then drops whatever
// remains in edition before the dialog closes.
void TfmParametros::done(int resultado) {
    if (m_navegador->emEdicao() && m_dialogo.pergunta(QStringLiteral("Atenção: Dados em edição. Salvar?")))
        m_navegador->gravar();
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
