#include "catalogue.h"

#include <QAnyStringView>

#include <initializer_list>
#include <utility>

namespace cronvel::storage {

namespace {

Campo campo(QAnyStringView nome, TipoCampo tipo, int largura = 0) {
    return Campo{nome.toString(), tipo, largura, false};
}

Campo texto(QAnyStringView nome, int largura) {
    return campo(nome, TipoCampo::Texto, largura);
}
Campo hora(QAnyStringView nome) {
    return texto(nome, 5);
}
Campo data(QAnyStringView nome) {
    return campo(nome, TipoCampo::Data);
}
Campo dataHora(QAnyStringView nome) {
    return campo(nome, TipoCampo::DataHora);
}
Campo flag(QAnyStringView nome) {
    return campo(nome, TipoCampo::Flag);
}
Campo curto(QAnyStringView nome) {
    return campo(nome, TipoCampo::InteiroCurto);
}
Campo inteiro(QAnyStringView nome) {
    return campo(nome, TipoCampo::Inteiro);
}
Campo numero(QAnyStringView nome) {
    return campo(nome, TipoCampo::Numero);
}
Campo memo(QAnyStringView nome) {
    return campo(nome, TipoCampo::Memo);
}

Campo nomeDePessoa(Campo c) {
    c.nomeDePessoa = true;
    return c;
}

Campo obrigatorio(Campo c) {
    c.obrigatorio = true;
    return c;
}

/// The nine fields of a type-and-band family, type 1 band 1 first; `modelo` holds %1 (type) and %2 (band).
QList<Campo> porTipoEFaixa(const QString& modelo, const Campo& base) {
    QList<Campo> campos;
    for (int tipo = 1; tipo <= 3; ++tipo) {
        for (int faixa = 1; faixa <= 3; ++faixa) {
            Campo c = base;
            c.nome = modelo.arg(tipo).arg(faixa);
            campos << c;
        }
    }
    return campos;
}

/// Fields `prefixo`1 .. `prefixo``n` alike `base`.
QList<Campo> numerados(const QString& prefixo, int n, const Campo& base) {
    QList<Campo> campos;
    for (int i = 1; i <= n; ++i) {
        Campo c = base;
        c.nome = prefixo + QString::number(i);
        campos << c;
    }
    return campos;
}

QStringList nomes(std::initializer_list<QAnyStringView> lista) {
    QStringList r;
    for (const QAnyStringView& n : lista)
        r << n.toString();
    return r;
}

Ordem ordemPor(QAnyStringView campoDaOrdem, bool semCaixa = false) {
    const QString nome = campoDaOrdem.toString();
    return Ordem{nome, QStringList{nome}, semCaixa};
}

Ordem ordemUnicaPor(QAnyStringView campoDaOrdem) {
    Ordem ordem = ordemPor(campoDaOrdem);
    ordem.unica = true;
    return ordem;
}

Tabela tabelaDe(QAnyStringView nome, Lugar lugar, QAnyStringView papel, QStringList chave,
                QList<Ordem> ordens, QList<Campo> campos) {
    return Tabela{nome.toString(),  lugar, papel.toString(), std::move(chave), std::move(ordens),
                  std::move(campos)};
}

QList<Campo> camposDePonto(bool comObrigatorios) {
    auto marca = [comObrigatorios](Campo c) { return comObrigatorios ? obrigatorio(c) : c; };
    return {marca(texto("MATRICULA", 13)), marca(data("DIA")), marca(hora("HORABATIDA")),
            texto("CONTROLE", 1)};
}

QList<Campo> camposDeCadastro() {
    return {texto("CODIGO", 3), texto("DESCRICAO", 30)};
}

QList<Campo> camposDeLayoutar() {
    QList<Campo> c{inteiro("Matri_tam"),      texto("Matri_brancos", 1), texto("Matri_align", 1),
                   inteiro("Nome_tam"),       texto("Empresa", 40),      texto("Conteudo4", 10),
                   texto("Conteudo5", 10),    texto("Conteudo6", 10),    texto("DecimalHora", 1),
                   curto("CasasInteiro"),     texto("Separador", 1),     curto("CasasDecimal"),
                   texto("Preenchimento", 1), texto("Cabecalho", 80),    texto("Mascara_arquivo", 40),
                   texto("DATAINI", 10),      texto("DATAFIM", 10)};

    // Each payroll event carries its flag, its code ("T" + name) and its line text ("L" + name).
    QStringList eventos = nomes({"Trabalho", "Adicionalnoturno", "Extras", "Extrasnoturnas", "Faltas"});
    for (const char* familia : {"Extra%1faixa%2", "Extranoturna%1faixa%2"}) {
        for (int tipo = 1; tipo <= 3; ++tipo) {
            for (int faixa = 1; faixa <= 3; ++faixa)
                eventos << QString::fromLatin1(familia).arg(tipo).arg(faixa);
        }
    }
    const auto camposDosEventos = [&c](const QStringList& nomesEventos) {
        for (const QString& evento : nomesEventos) {
            QString semMaiuscula = evento;
            semMaiuscula[0] = semMaiuscula[0].toLower();
            c << flag(evento) << texto(QLatin1Char('T') + semMaiuscula, 15)
              << texto(QLatin1Char('L') + evento, 20); // line text width is ours to choose
        }
    };
    camposDosEventos(eventos);
    c << texto("Mensagem", 100) << numero("TempNormal") << numero("TempPersonal");
    // The labour-law events came later: at the end, as the columns a stored table gains, unset there.
    camposDosEventos(nomes({"Dsrdescontado", "Intervalosuprimido", "Interjornada"}));
    // Then the hour bank's: its payout by band (expired credit and credit paid at a closing), the payout
    // of credit without a band, and the debit discounted.
    QStringList banco;
    for (const char* familia : {"Bancopago%1faixa%2", "Bancopagonoturna%1faixa%2"}) {
        for (int tipo = 1; tipo <= 3; ++tipo) {
            for (int faixa = 1; faixa <= 3; ++faixa)
                banco << QString::fromLatin1(familia).arg(tipo).arg(faixa);
        }
    }
    banco << QStringLiteral("Bancopagosemfaixa") << QStringLiteral("Bancodescontado");
    camposDosEventos(banco);
    return c;
}

QList<Campo> camposDeArquivo() {
    return {nomeDePessoa(obrigatorio(texto("NOM_USER", 40))),
            texto("DES_DOCTO", 13),
            data("DTA_CADASTRO"),
            texto("DES_EMPRESA", 30),
            memo("OBS"),
            texto("CONTROLE", 1),
            texto("FAIXAHORARIO", 3),
            texto("STATUS", 10),
            texto("CARGO", 3),
            texto("DEPTO", 3),
            texto("SETOR", 3),
            texto("SECAO", 3),
            texto("CCUSTO", 3),
            texto("CTPS", 20),
            texto("ENDERECO", 50),
            texto("CIDADE", 30),
            texto("CEP", 9),
            texto("FONE", 15),
            texto("PARAMETRO", 3),
            texto("MEMORIA", 12),
            texto("MEMORIA6D", 6),
            texto("IMAGEM", 60),
            flag("ATIVO"),
            flag("ACESSO"),
            texto("SALDOATUAL", 6),
            texto("SITUACAO", 1),
            data("DATAULTIMOSALDO"),
            texto("PROVISORIO", 13),
            curto("RELOGIO"),
            curto("MENSAGEM"),
            data("DEMISSAO"),
            numero("CODIGOHORARIOACESSO"),
            texto("DESCRICAOACESSO", 50),
            flag("SELECIONADO"),
            texto("PISCPF", 14)};
}

QList<Campo> camposDeImporta() {
    QList<Campo> c{texto("CODIGO", 3)};
    for (const char* item : {"MATRICULA", "DIA", "MES", "ANO", "HORA", "MINUTO"}) {
        const QString nome = QString::fromLatin1(item);
        c << texto(nome + QStringLiteral("_TAMANHO"), nome == QLatin1String("MATRICULA") ? 2 : 1)
          << texto(nome + QStringLiteral("_POSICAO"), 2);
    }
    return c;
}

QList<Campo> camposDeParametr() {
    QList<Campo> c{texto("CODIGO", 3),        texto("DESCRICAO", 40),     curto("TOLERA_FALTA"),
                   curto("TOLERA_ES"),        curto("INTERVALO2BATIDAS"), flag("HEXTRA_ANTES"),
                   flag("HEXTRA_ENTRE"),      flag("HEXTRA_DEPOIS"),      flag("COMP_FALTA_EXTRA"),
                   hora("INI_HORA_NOTURNA"),  hora("FIM_HORA_NOTURNA"),   hora("QTD_HORAS_FIM"),
                   flag("COMP_ATRASO_EXTRA"), flag("SEPARAHORANOTURNA"),  hora("TEMPOAPROX1"),
                   hora("TEMPOAPROX2"),       hora("TEMPOAPROX3"),        hora("TEMPOAPROX4")};
    for (const char* dia : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO", "FERIADO"})
        c << texto(QStringLiteral("TIPOEXTRA") + QString::fromLatin1(dia), 1);
    c << porTipoEFaixa(QStringLiteral("EXTRANOTURNATIPO%1F%2"), hora(""))
      << porTipoEFaixa(QStringLiteral("VALOREXTNOTTIPO%1F%2"), texto("", 3)) << texto("TIPOACUMULOEXTRAS", 1)
      << porTipoEFaixa(QStringLiteral("VALOREXTRATIPO%1F%2"), texto("", 3))
      << porTipoEFaixa(QStringLiteral("EXTRATIPO%1F%2"), hora(""))
      << texto("Dia_DSR", 10) // the schedule board prints at most 10 characters of it
      // Labour-law options; each default leaves the computation as it was without them.
      << flag("HORANOTURNAREDUZIDA") << curto("JANELANOTURNA") << curto("TOLERANCIAMARCACAO")
      << curto("TOLERANCIADIARIA") << flag("PRORROGANOTURNO") << flag("DSR") << flag("DSRATRASO")
      << flag("DSRFERIADO") << flag("INTERVALOMINIMO") << flag("INTERJORNADA");
    // Hour-bank rules; with BANCOHORAS off nothing of the bank is computed.
    c << flag("BANCOHORAS") << porTipoEFaixa(QStringLiteral("BANCOFATOR%1F%2"), curto(""))
      << porTipoEFaixa(QStringLiteral("BANCOFATNOT%1F%2"), curto("")) << flag("BANCOFALTA")
      << flag("BANCOATRASO") << texto("BANCOLIMITEDIA", 6) << texto("BANCOLIMITEMES", 6)
      << curto("BANCOVALIDADE") << curto("BANCOFECHAMENTO") << flag("BANCOZERAR") << flag("BANCONAOAUTORIZADA");
    return c;
}

QList<Campo> camposDeHoratrab() {
    QList<Campo> c{hora("INI1"), hora("FIM1"),       hora("INI2"),
                   hora("FIM2"), texto("CODIGO", 3), texto("DESCRICAO", 25)};
    for (const char* dia : {"DOM", "SEG", "TERC", "QUA", "QUI", "SEX", "SAB", "FER"})
        c << flag(dia);
    // Tuesday's marks use the prefix TER while its work-day flag is TERC.
    for (const char* dia : {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB", "FER"}) {
        for (const char* marca : {"_P1INI", "_P1FIM", "_P2INI", "_P2FIM"})
            c << hora(QString::fromLatin1(dia) + QString::fromLatin1(marca));
    }
    return c;
}

QList<Campo> camposDeHoracion() {
    QList<Campo> c{numero("CODIGOHORARIO"), numero("DIASEMANA"), texto("STRSEMANA", 3)};
    for (const char* janela : {"ENT1", "SAI1", "ENT2", "SAI2", "ENT3", "SAI3"}) {
        for (const char* limite : {"_DE", "_ATE"})
            c << hora(QString::fromLatin1(janela) + QString::fromLatin1(limite));
    }
    return c;
}

QList<Campo> camposDeEspelho() {
    const QStringList opcoes = nomes({"Espelho_trab", "Espelho_extra", "Espelho_extraAdN", "Espelho_atraso",
                                      "Espelho_falta", "Espelho_trabAdN", "Espelho_Eutil", "Espelho_ENUtil",
                                      "Bhoras", "FaltasDias", "HorasAlmoco", "FERIADOS"});
    QList<Campo> c;
    for (const QString& opcao : opcoes)
        c << flag(opcao);
    return c;
}

QList<Campo> camposDeTbtemp() {
    QList<Campo> c{texto("Matricula", 13), data("Data"), texto("Tipo", 150), texto("Ponto", 240),
                   texto("HORARIO", 1)};
    for (const char* duracao : {"H_trab", "H_extra", "H_atraso", "H_falta", "H_trab_an", "H_extra_an"})
        c << numero(duracao);
    c << porTipoEFaixa(QStringLiteral("extra%1t%2"), numero(""))
      << porTipoEFaixa(QStringLiteral("extra%1t%2not"), numero(""))
      << porTipoEFaixa(QStringLiteral("vextra%1t%2"), texto("", 3))
      << porTipoEFaixa(QStringLiteral("vextra%1t%2not"), texto("", 3));
    // Columns of the labour-law options of the parameter sets.
    c << numero("H_dsr") << numero("H_intervalo") << numero("H_interjornada");
    // The daily presence list and the presence and rotation grids re-create TBTEMP for their own
    // runs; one definition holding their columns too lets every run build it from here. A grid
    // spans at most 30 dates.
    c << texto("NOME", 40) << flag("PRESENTE") << texto("Batidas", 100)
      << numerados(QStringLiteral("DIA"), 30, texto("", 1));
    return c;
}

QList<Campo> camposDeTempDeTrabalho() {
    // Period editor, time card and schedule board each re-create TEMP and fill their own columns.
    QList<Campo> c{texto("Matricula", 13), data("Data"), texto("Dia", 7)};
    c << numerados(QStringLiteral("Ponto"), 4, hora(""));
    c << texto("CODOBS", 5) << texto("Obs", 30) << flag("Abono") << hora("Horas") << hora("FALTAS");
    c << numerados(QStringLiteral("altera"), 4, texto("", 1));
    // The time card's period columns hold a punch or a word; an observation fills them with its first
    // nine characters, so they take nine rather than seven.
    for (const char* coluna : {"Periodo1_Ini", "Periodo1_Fim", "Periodo2_Ini", "Periodo2_Fim"})
        c << texto(coluna, 9);
    for (const char* coluna : {"Extra_Ini", "Extra_Fim"})
        c << texto(coluna, 7);
    c << texto("NOME", 40) << texto("CARGO", 20) << texto("CTPS", 15) << hora("E1") << hora("S1")
      << hora("E2") << hora("S2") << texto("DSR", 10);
    return c;
}

QList<Tabela> montarCatalogo() {
    using L = Lugar;
    const QList<Campo> turno{hora("E1"), hora("S1"), hora("E2"), hora("S2")};

    return {
        tabelaDe("EMPRESA", L::Programa, "empresas", nomes({"Codigo"}), {ordemPor("Razao")},
                 {obrigatorio(texto("Codigo", 3)), texto("Razao", 40), texto("Cgc", 20),
                  texto("Endereco", 40), texto("Cidade", 40), texto("Atividade", 40), texto("CAEPF", 14),
                  texto("CNO", 12)}),
        // The time-keeping program as the legal journey file (AEJ) identifies it: one row, filled by whoever
        // distributes the program.
        tabelaDe("PROGRAMA", L::Programa, "identificação do programa de tratamento de ponto", {}, {},
                 {texto("NOME", 150), texto("VERSAO", 8), texto("DOCUMENTO", 14), texto("RAZAO", 150),
                  texto("EMAIL", 50)}),
        // Passwords are kept as Argon2id hashes, hence far wider than the 8 typed characters.
        tabelaDe("CONTROL", L::Programa, "senhas do supervisor e do operador", {}, {},
                 {texto("S_MASTER", 128), texto("S_OPERADOR", 128)}),
        tabelaDe("LAYOUTAR", L::Programa, "leiaute da exportação para a folha", {}, {}, camposDeLayoutar()),
        tabelaDe(
            "ANORMAL", L::Programa, "anormalidades registradas", {}, {},
            {dataHora("DATAHORA"), texto("NR_RELOGIO", 4), texto("MATRICULA", 13), texto("DESCRICAO", 80)}),

        // Two employees never share a matrícula: the clocks' punches name the employee by it alone.
        tabelaDe("ARQUIVO", L::Empresa, "funcionários", nomes({"NOM_USER"}),
                 {ordemUnicaPor("DES_DOCTO"), ordemPor("MEMORIA6D", true), ordemPor("PROVISORIO", true),
                  ordemPor("MEMORIA", true)},
                 camposDeArquivo()),
        // No key (the same punch may be stored twice); the order by employee and day serves the day
        // view and the report runs, which read one employee's days at a time.
        tabelaDe("PONTOS", L::Empresa, "pontos (marcações)", {},
                 {Ordem{QStringLiteral("MATRICULA,DIA"), {QStringLiteral("MATRICULA"), QStringLiteral("DIA")}, false}},
                 camposDePonto(true)),
        tabelaDe("OBSS", L::Empresa, "observação e justificativa do dia", nomes({"MATRICULA", "DIA"}), {},
                 {texto("MATRICULA", 13), data("DIA"), texto("OBS", 150), flag("ABONA"), hora("HORAS"),
                  hora("FALTAS")}),
        tabelaDe("CARGOS", L::Empresa, "cargos", nomes({"CODIGO"}), {}, camposDeCadastro()),
        tabelaDe("DEPTOS", L::Empresa, "departamentos", nomes({"CODIGO"}), {}, camposDeCadastro()),
        tabelaDe("SETORES", L::Empresa, "setores", nomes({"CODIGO"}), {}, camposDeCadastro()),
        tabelaDe("SECOES", L::Empresa, "seções", nomes({"CODIGO"}), {}, camposDeCadastro()),
        tabelaDe("CCUSTOS", L::Empresa, "centros de custo", nomes({"CODIGO"}), {}, camposDeCadastro()),
        tabelaDe("FERIADOS", L::Empresa, "feriados", nomes({"DIA"}), {},
                 {data("DIA"), texto("DESCRICAO", 20)}),
        tabelaDe("OCORRE", L::Empresa, "ocorrências (justificativas)", nomes({"CODIGO"}),
                 {ordemPor("DESCRICAO", true)},
                 {texto("CODIGO", 5), texto("DESCRICAO", 50), flag("ABONA"), hora("HORAS"), hora("FALTAS")}),
        tabelaDe("LOG_USER", L::Empresa, "registros brutos da importação TMD", {}, {},
                 {flag("COD_USER"), data("DTA_LOG"), texto("MEMORIA", 12), hora("HOR_LOG"),
                  curto("NUM_TIPO_LOG"), texto("NR_RELOGIO", 4)}),
        tabelaDe("MENS", L::Empresa, "mensagens aos funcionários", nomes({"DATA", "MATRICULA"}), {},
                 {data("DATA"), texto("MATRICULA", 13), texto("MENSAGEM", 80), flag("EXIBIDA")}),
        tabelaDe("IMPORTA", L::Empresa, "posições de um leiaute de importação", nomes({"CODIGO"}), {},
                 camposDeImporta()),
        tabelaDe("PARAMETR", L::Empresa, "parâmetros de cálculo", nomes({"CODIGO"}), {}, camposDeParametr()),
        tabelaDe("HORATRAB", L::Empresa, "horários de trabalho", nomes({"CODIGO"}), {ordemPor("DESCRICAO")},
                 camposDeHoratrab()),
        // DATA is kept as "yyyy/mm/dd" text so that text order is date order.
        tabelaDe("TURNOS", L::Empresa, "horário móvel do funcionário por data", nomes({"MATRICULA", "DATA"}),
                 {}, QList<Campo>{texto("MATRICULA", 13), texto("DATA", 10), flag("TRAB")} + turno),
        // Hour bank: one row per closed bank month (PERIODO "yyyy/mm", so that text order is time order)
        // and one row per employee and date with that date's movements in minutes, one field per origin.
        tabelaDe("BHORAS", L::Empresa, "saldos do banco de horas por período",
                 nomes({"MATRICULA", "PERIODO"}), {},
                 {texto("MATRICULA", 13), texto("PERIODO", 7), texto("SALDO", 6), texto("SITUACAO", 1),
                  data("INICIO"), data("FIM"), inteiro("SALDOINICIAL"), inteiro("CREDITOS"), inteiro("DEBITOS"),
                  inteiro("AJUSTES"), inteiro("FOLGAS"), inteiro("VENCIDOS"), inteiro("PAGOS"),
                  inteiro("DESCONTADOS"), inteiro("SALDOFINAL"), dataHora("FECHAMENTO")}),
        tabelaDe("DIABANCO", L::Empresa, "dias do banco de horas", nomes({"MATRICULA", "DATA"}), {},
                 {texto("MATRICULA", 13), data("DATA"), texto("HORAS", 6), texto("SITUACAO", 1),
                  inteiro("CREDITO"), inteiro("DEBITO"), inteiro("AJUSTE"), texto("MOTIVO", 60), inteiro("FOLGA"),
                  inteiro("VENCIDO"), inteiro("PAGO"), inteiro("DESCONTADO"), data("VENCIMENTO"),
                  memo("FAIXAS")}),
        tabelaDe("EXTRAUTO", L::Empresa, "horas extras autorizadas", nomes({"DATA", "MATRICULA"}), {},
                 {data("DATA"), texto("MATRICULA", 13), hora("HORAS"), texto("MOTIVO", 60)}),
        tabelaDe("PONTOTAL", L::Empresa, "totais por funcionário", {}, {},
                 {texto("MATRICULA", 13), data("DATAINI"), data("DATAFIM"), numero("H_trab"),
                  numero("H_extra"), numero("H_falta")}),
        tabelaDe("HORACESS", L::Empresa, "faixas de controle de acesso", nomes({"NUMERO"}),
                 {ordemPor("DESCRICAO")}, {numero("NUMERO"), texto("DESCRICAO", 50)}),
        tabelaDe("HORACION", L::Empresa, "horários das faixas por dia da semana",
                 nomes({"CODIGOHORARIO", "DIASEMANA"}), {}, camposDeHoracion()),
        tabelaDe("FAIXA", L::Empresa, "grupos de faixas", nomes({"COD_FAIXA"}), {ordemPor("DESCRICAO")},
                 {texto("COD_FAIXA", 3), texto("DESCRICAO", 30)}),
        tabelaDe("GRUPOF", L::Empresa, "funcionário por grupo de faixas", nomes({"DES_DOCTO", "FAIXA"}), {},
                 {texto("DES_DOCTO", 13), texto("FAIXA", 3)}),
        tabelaDe("SIRENE", L::Empresa, "toques de sirene", {}, {},
                 {numero("HORARIO"), texto("DIAS", 40), numero("FLAG"), numero("DURACAO")}),
        tabelaDe("PONTOS_", L::Empresa, "pontos antes da última consistência", {}, {}, camposDePonto(false)),
        tabelaDe("ESPELHO", L::Empresa, "opções do espelho de ponto", {}, {}, camposDeEspelho()),
        // One row per import of a collected file, written in the same transaction as its punches: a run
        // stopped after its commit is finished by the next one instead of being imported twice.
        tabelaDe("IMPORTACOES", L::Empresa, "arquivos coletados importados", {},
                 {ordemPor("RESUMO")},
                 {texto("RESUMO", 64), texto("ARQUIVO", 255), texto("COPIA", 255), texto("RENOMEADO", 255),
                  dataHora("DATAHORA"), inteiro("IMPORTADOS"), inteiro("IGNORADOS"), flag("CONCLUIDA")}),

        // Certified clocks whose legal files (AFD) were imported; a punch is known by (IDENTIFICACAO, NSR).
        tabelaDe("RELOGIOS", L::Empresa, "relógios registradores", nomes({"CODIGO"}), {ordemPor("IDENTIFICACAO")},
                 {obrigatorio(texto("CODIGO", 3)), texto("DESCRICAO", 30), texto("TIPO", 5),
                  texto("IDENTIFICACAO", 17), texto("CNPJCPF", 14), texto("FUSO", 5), inteiro("ULTIMONSR"),
                  dataHora("ULTIMAIMPORTACAO"), texto("ORIGEM", 12)}),
        // Punches of a clock's file whose person was not registered: imported once the register knows them.
        tabelaDe("PENDAFD", L::Empresa, "marcações de AFD de pessoa não cadastrada", nomes({"RELOGIO", "NSR"}), {},
                 {obrigatorio(texto("RELOGIO", 3)), obrigatorio(inteiro("NSR")), data("DIA"), hora("HORABATIDA"),
                  texto("PESSOA", 12)}),

        // The marks as they came from a clock or a file. Rows are only ever appended (and purged once older
        // than the retention): PONTOS is the working set that people treat, this is what was punched.
        tabelaDe("ORIGINAIS", L::Empresa, "marcações originais", {},
                 {Ordem{QStringLiteral("DIA,MATRICULA"), {QStringLiteral("DIA"), QStringLiteral("MATRICULA")}, false}},
                 {obrigatorio(texto("MATRICULA", 13)), obrigatorio(data("DIA")), obrigatorio(hora("HORABATIDA")),
                  texto("ORIGEM", 12), texto("ARQUIVO", 255), texto("RELOGIO", 17), inteiro("NSR"),
                  dataHora("IMPORTADO")}),
        // Every change a person made to PONTOS, and the closings and reopenings of periods: who, where,
        // when, what and why. Appended only, like the originals.
        tabelaDe("TRATAMENTOS", L::Empresa, "tratamentos de marcações", {},
                 {Ordem{QStringLiteral("MATRICULA,DIA"), {QStringLiteral("MATRICULA"), QStringLiteral("DIA")}, false},
                  ordemPor("DATAHORA")},
                 {dataHora("DATAHORA"), texto("NIVEL", 10), texto("USUARIO", 32), texto("ESTACAO", 64),
                  texto("MATRICULA", 13), data("DIA"), hora("ANTES"), hora("DEPOIS"), texto("TIPO", 1),
                  texto("MOTIVO", 150)}),
        tabelaDe("MOTIVOS", L::Empresa, "motivos de tratamento", nomes({"CODIGO"}), {ordemPor("DESCRICAO", true)},
                 {obrigatorio(texto("CODIGO", 3)), texto("DESCRICAO", 100)}),
        // The closings of periods, latest last; a reopening marks its closing REABERTO.
        tabelaDe("FECHAMENTOS", L::Empresa, "fechamentos de período", {}, {},
                 {obrigatorio(data("ATE")), dataHora("DATAHORA"), flag("REABERTO")}),

        tabelaDe("TBTEMP", L::Temp, "resultado das execuções de relatório", {}, {}, camposDeTbtemp()),
        tabelaDe("TEMP", L::Temp, "manutenção de pontos, cartão de ponto e quadro de horários", {}, {},
                 camposDeTempDeTrabalho()),
        tabelaDe("PROGTURN", L::Temp, "programação do horário móvel", nomes({"Data"}), {},
                 QList<Campo>{data("Data"), texto("DiaS", 3), flag("Trab")} + turno),
        tabelaDe("TBTEMPOC", L::Temp, "ocorrências analíticas", {}, {},
                 {texto("Matricula", 13), data("Data"), texto("OCORRENCIA", 70)}),

        tabelaDe("TEMP", L::Empresa, "eliminação de marcações em sequência", {}, {}, camposDePonto(false)),
    };
}

} // namespace

const Campo* Tabela::campo(const QString& nome) const {
    for (const Campo& c : campos) {
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

Ordem Tabela::ordem(const QString& nome) const {
    // The key is also reachable by the name of its fields, as the secondary orders are.
    if (nome.isEmpty() ||
        (!chave.isEmpty() && nome.compare(chave.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0))
        return Ordem{QString(), chave, false};
    for (const Ordem& o : ordens) {
        if (o.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return o;
    }
    return Ordem{};
}

bool Tabela::temOrdem(const QString& nome) const {
    if (nome.isEmpty())
        return true;
    if (!chave.isEmpty() && nome.compare(chave.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0)
        return true;
    for (const Ordem& o : ordens) {
        if (o.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString colacaoDeNomes() { return QStringLiteral("PTBR"); }

QString ordenadoComoNome(const QString& campo) { return campo + QStringLiteral(" COLLATE ") + colacaoDeNomes(); }

const QList<Tabela>& catalogo() {
    static const QList<Tabela> tabelas = montarCatalogo();
    return tabelas;
}

const Tabela* tabela(const QString& nome, Lugar lugar) {
    for (const Tabela& t : catalogo()) {
        if (t.lugar == lugar && t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

Tabela tabelaDeTrabalho(const QString& nome, const QStringList& campos) {
    Tabela def = *tabela(nome, Lugar::Temp);
    QList<Campo> escolhidos;
    for (const QString& campo : campos)
        if (const Campo* c = def.campo(campo))
            escolhidos << *c;
    def.campos = escolhidos;
    return def;
}

QList<Tabela> tabelasDe(Lugar lugar) {
    QList<Tabela> r;
    for (const Tabela& t : catalogo()) {
        if (t.lugar == lugar)
            r << t;
    }
    return r;
}

} // namespace cronvel::storage
