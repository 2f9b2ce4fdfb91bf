/*
 * Fills the demonstration company's lookup tables, its employees and this year's holidays.
 * completarTabela and completarFuncionarios each look a row up before inserting it, by code or by
 * name, so running the step again adds only what is missing. demoCadastros runs all of them inside
 * one transaction and confirms it only when every part succeeded.
 */
#include "demo.h"

#include "core/cadastros.h"
#include "core/feriados.h"
#include "core/funcionarios.h"

#include <QDate>

namespace cronvel::app {

namespace {

using storage::Banco;
using storage::Registro;

// A code and a UTF-8 description for one row of a code table.
struct Item {
    const char* codigo;
    const char* descricao;
};

/// Adds the rows of a code table whose code is not there yet.
Status completarTabela(Banco& banco, const QString& tabela, std::initializer_list<Item> itens) {
    for (const Item& i : itens) {
        const QString codigo = QString::fromUtf8(i.codigo);
        const auto existe = banco.consulta(tabela, QStringLiteral("SELECT CODIGO FROM %1 WHERE CODIGO = :c").arg(tabela),
                                           {{QStringLiteral("c"), codigo}});
        if (!existe)
            return Status::falha(existe.erro());
        // A code that is already present is skipped without updating its description.
        if (!existe.valor().isEmpty())
            continue;
        Registro r{{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), QString::fromUtf8(i.descricao)}};
        // Rows of OCORRE pass through prepararNovaOcorrencia before being inserted, after CODIGO
        // and DESCRICAO are set.
        if (tabela == QLatin1String("OCORRE"))
            prepararNovaOcorrencia(r);
        // The insert's own message is dropped; the failure names only the code and the table.
        if (const auto g = banco.inserir(tabela, r); !g.ok())
            return Status::falha(QStringLiteral("Não foi possível gravar %1 em %2.").arg(codigo, tabela));
    }
    return {};
}

// One demonstration employee: name, cargo, department and sector codes, and whether the person is
// active.
struct Pessoa {
    const char* nome;
    const char* cargo;
    const char* depto;
    const char* setor;
    bool ativo;
};

Status completarFuncionarios(Banco& banco) {
    static const Pessoa pessoas[] = {
        {"ANA PAULA FERREIRA", "004", "001", "001", true},     {"ANTÔNIO CARLOS RIBEIRO", "002", "002", "003", true},
        {"BEATRIZ SANTOS LIMA", "005", "001", "002", true},    {"BRUNO HENRIQUE ALVES", "001", "002", "003", true},
        {"CAMILA RODRIGUES SOUZA", "006", "003", "004", true}, {"CARLOS EDUARDO MENDES", "003", "002", "003", true},
        {"DANIELA OLIVEIRA COSTA", "004", "001", "001", true}, {"EDSON LUIZ PEREIRA", "007", "004", "005", true},
        {"FERNANDA GOMES ARAÚJO", "006", "003", "004", true},  {"FRANCISCO DAS CHAGAS SILVA", "001", "002", "003", true},
        {"GABRIELA MARTINS ROCHA", "005", "001", "002", true}, {"JOÃO BATISTA NASCIMENTO", "002", "002", "003", false},
        {"JOSÉ ROBERTO BARBOSA", "001", "002", "003", true},   {"JULIANA CARVALHO DIAS", "004", "001", "001", true},
        {"LUCAS MOREIRA TEIXEIRA", "007", "004", "005", true}, {"LUIZ FERNANDO CASTRO", "002", "002", "003", true},
        {"MARCOS VINÍCIUS CUNHA", "001", "002", "003", true},  {"MARIA APARECIDA MONTEIRO", "001", "002", "003", true},
        {"MARIANA LOPES FREITAS", "006", "003", "004", true},  {"PAULO SÉRGIO CORREIA", "003", "004", "005", true},
        {"PEDRO HENRIQUE CAMPOS", "002", "002", "003", true},  {"RAFAELA NUNES PINTO", "005", "001", "002", true},
        {"RICARDO ALMEIDA VIEIRA", "008", "001", "001", true}, {"SANDRA REGINA MOURA", "004", "003", "004", true},
        {"TIAGO FERNANDES RAMOS", "001", "002", "003", true},
    };
    // numero counts every entry, skipped ones included, so each person's matrícula, schedule and
    // derived fields depend on the position in the list, not on how many rows were inserted.
    int numero = 0;
    for (const Pessoa& p : pessoas) {
        ++numero;
        const QString nome = QString::fromUtf8(p.nome);
        // People are matched by name; an employee who is already there is left untouched.
        const auto existe = banco.consulta(QStringLiteral("ARQUIVO"), QStringLiteral("SELECT NOM_USER FROM ARQUIVO WHERE NOM_USER = :n"),
                                           {{QStringLiteral("n"), nome}});
        if (!existe)
            return Status::falha(existe.erro());
        if (!existe.valor().isEmpty())
            continue;
        Registro f;
        // Called before the fields below, which then set the demonstration values on the record.
        prepararNovoFuncionario(f, banco, true);
        f.define(QStringLiteral("NOM_USER"), nome);
        f.define(QStringLiteral("DES_DOCTO"), completarMatricula(QString::number(numero)));
        f.define(QStringLiteral("CARGO"), QString::fromLatin1(p.cargo));
        f.define(QStringLiteral("DEPTO"), QString::fromLatin1(p.depto));
        f.define(QStringLiteral("SETOR"), QString::fromLatin1(p.setor));
        f.define(QStringLiteral("SECAO"), QStringLiteral("001"));
        // The cost centre reuses the department code.
        f.define(QStringLiteral("CCUSTO"), QString::fromLatin1(p.depto));
        // Positions that are multiples of 7 get the night schedule, other odd ones 001 and other
        // even ones 002; see horarioDemo.
        f.define(QStringLiteral("FAIXAHORARIO"), horarioDemo(numero));
        f.define(QStringLiteral("PARAMETRO"), QStringLiteral("001"));
        // The modulos keep the year in 2018..2023, the month in 1..12 and the day in 1..28, a day
        // every month has.
        f.define(QStringLiteral("DTA_CADASTRO"), QDate(2018 + numero % 6, 1 + numero % 12, 1 + numero % 28));
        // For position 1 this gives 1007919/002-SP.
        f.define(QStringLiteral("CTPS"), QStringLiteral("%1/00%2-SP").arg(1000000 + numero * 7919).arg(numero % 9 + 1));
        f.define(QStringLiteral("CIDADE"), QStringLiteral("CAMPINAS"));
        f.define(QStringLiteral("ATIVO"), p.ativo);
        // Inactive people get a dismissal date of 31 January of the current year.
        if (!p.ativo)
            f.define(QStringLiteral("DEMISSAO"), QDate(QDate::currentDate().year(), 1, 31));
        if (const auto g = banco.inserir(QStringLiteral("ARQUIVO"), f); !g.ok())
            return Status::falha(QStringLiteral("Não foi possível gravar o funcionário %1.").arg(nome));
    }
    return {};
}

} // namespace

Status demoCadastros(Sessao& sessao) {
    Banco& banco = *sessao.bancoEmpresa();
    storage::Transacao transacao(banco);
    // Every part in the array runs, in order, before any result is checked, so a failing table
    // does not stop the later ones; the first failure is then returned without confirming the
    // transaction.
    const Status passos[] = {
        completarTabela(banco, QStringLiteral("CARGOS"),
                        {{"001", "AUXILIAR DE PRODUÇÃO"}, {"002", "OPERADOR DE MÁQUINA"}, {"003", "SUPERVISOR DE TURNO"},
                         {"004", "ASSISTENTE ADMINISTRATIVO"}, {"005", "ANALISTA FINANCEIRO"}, {"006", "VENDEDOR INTERNO"},
                         {"007", "MOTORISTA"}, {"008", "GERENTE GERAL"}}),
        completarTabela(banco, QStringLiteral("DEPTOS"),
                        {{"001", "ADMINISTRATIVO"}, {"002", "PRODUÇÃO"}, {"003", "COMERCIAL"}, {"004", "LOGÍSTICA"}}),
        completarTabela(banco, QStringLiteral("SETORES"),
                        {{"001", "RECURSOS HUMANOS"}, {"002", "FINANCEIRO"}, {"003", "IMPRESSÃO E CORTE"},
                         {"004", "VENDAS"}, {"005", "EXPEDIÇÃO"}}),
        completarTabela(banco, QStringLiteral("SECOES"), {{"001", "MATRIZ"}, {"002", "FILIAL JUNDIAÍ"}}),
        completarTabela(banco, QStringLiteral("CCUSTOS"),
                        {{"001", "DESPESAS ADMINISTRATIVAS"}, {"002", "CUSTO INDUSTRIAL"}, {"003", "DESPESAS COMERCIAIS"},
                         {"004", "FROTA E ENTREGAS"}}),
        completarTabela(banco, QStringLiteral("OCORRE"),
                        {{"ATM", "ATESTADO MÉDICO"}, {"DEC", "DECLARAÇÃO DE COMPARECIMENTO"}, {"FER", "FÉRIAS"},
                         {"FJ", "FALTA JUSTIFICADA"}, {"LUTO", "LICENÇA NOJO"}, {"TRE", "TREINAMENTO EXTERNO"}}),
        completarFuncionarios(banco),
    };
    for (const Status& s : passos)
        if (!s)
            return s;
    // Holidays are generated for the current year only.
    if (const auto feriados = gerarFeriados(banco, QDate::currentDate().year()); !feriados)
        return Status::falha(feriados.erro());
    if (!transacao.confirmar())
        return Status::falha(QStringLiteral("Não foi possível gravar os cadastros da demonstração."));
    return {};
}

} // namespace cronvel::app
