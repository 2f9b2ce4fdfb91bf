/*
 * Holds the main window's menu as a fixed table of C strings and turns it, once, into the
 * EntradaMenu list that menuPrincipal hands out; entradaMenu searches that list by command. Three
 * more fixed lists sit beside it: commands kept in the menu with only a message, hidden commands
 * that do nothing, and the tool bar buttons. The command strings tie all four lists together, so
 * renaming one in the table means renaming it in every list that names it.
 */
#include "menuprincipal.h"

namespace cronvel {

namespace {

/// The menu as the shipped edition has it: menu, submenu, caption, short-cut, shown, enabled, command.
const struct {
    // The menu caption, with '&' marking its access key. montarMenu keeps table order, and the
    // table keeps each menu's entries together.
    const char* menu;
    // Empty when the entry sits directly in the menu. Otherwise it is the submenu caption shared
    // by neighbouring rows, such as "Cadastros" under "&Relatórios".
    const char* submenu;
    // UTF-8 text, because the captions carry accented letters.
    const char* texto;
    // ASCII key text, read with fromLatin1; empty means the entry has no short-cut.
    const char* atalho;
    // False hides the entry in the shipped edition. The entry still exists, so entradaMenu still
    // finds its command.
    bool visivel;
    // Every row except ajuda.trocarempresa is enabled, and that row is also hidden.
    bool habilitado;
    // Dotted command name, keyed by menu area. It is the key used by entradaMenu, the two lists of
    // inactive entries and the tool bar.
    const char* comando;
} entradas[] = {
    {"&Cadastro", "", "Cargos", "", true, true, "cadastro.cargos"},
    {"&Cadastro", "", "Centros de custos", "", true, true, "cadastro.ccustos"},
    {"&Cadastro", "", "Setores", "", true, true, "cadastro.setores"},
    {"&Cadastro", "", "Seções", "", true, true, "cadastro.secoes"},
    {"&Cadastro", "", "Departamentos", "", true, true, "cadastro.deptos"},
    {"&Cadastro", "", "Feriados", "", true, true, "cadastro.feriados"},
    {"&Cadastro", "", "Ocorrências", "", true, true, "cadastro.ocorrencias"},
    {"&Cadastro", "", "Horários de trabalho", "Ctrl+H", true, true, "cadastro.horarios"},
    {"&Cadastro", "", "Horário móvel/Escala flexível", "Ctrl+M", true, true, "cadastro.horariomovel"},
    {"&Cadastro", "", "Parâmetros", "Ctrl+P", true, true, "cadastro.parametros"},
    {"&Cadastro", "", "Banco de horas", "", true, true, "cadastro.bancohoras"},
    {"&Cadastro", "", "Relógios", "", true, true, "cadastro.relogios"},
    {"&Cadastro", "", "Motivos de tratamento", "", true, true, "cadastro.motivos"},
    {"&Cadastro", "", "Mensagens para funcionários", "", false, true, "cadastro.mensagens"},
    {"&Cadastro", "", "Faixa de horários para controle de acesso", "", false, true, "cadastro.faixas"},
    {"&Cadastro", "", "Associação de faixas de horário para funcionários", "", false, true,
     "cadastro.associacaofaixas"},
    {"C&onfigurações", "", "Formato para exportação para folha", "", true, true, "config.exportacao"},
    {"C&onfigurações", "", "Senhas", "", true, true, "config.senhas"},
    {"C&onfigurações", "", "Backup automático", "", true, true, "config.backupautomatico"},
    {"&Relatórios", "", "Gráfico", "", true, true, "relatorio.grafico"},
    {"&Relatórios", "", "Funcionários", "", true, true, "relatorio.funcionarios"},
    {"&Relatórios", "Cadastros", "Cargos", "", true, true, "relatorio.cargos"},
    {"&Relatórios", "Cadastros", "Centros de custos", "", true, true, "relatorio.ccustos"},
    {"&Relatórios", "Cadastros", "Setores", "", true, true, "relatorio.setores"},
    {"&Relatórios", "Cadastros", "Seções", "", true, true, "relatorio.secoes"},
    {"&Relatórios", "Cadastros", "Departamentos", "", true, true, "relatorio.deptos"},
    {"&Relatórios", "Cadastros", "Feriados", "", true, true, "relatorio.feriados"},
    {"&Relatórios", "Cadastros", "Ocorrências", "", true, true, "relatorio.ocorrencias"},
    {"&Relatórios", "Cadastros", "Horários de trabalho", "", true, true, "relatorio.horarios"},
    {"&Relatórios", "", "Espelho de ponto mensal", "Ctrl+E", true, true, "relatorio.espelho"},
    {"&Relatórios", "", "Espelho de ponto - Portaria 671", "", true, true, "relatorio.espelho671"},
    {"&Relatórios", "", "Ocorrências analítico", "", true, true, "relatorio.ocorrenciasanalitico"},
    {"&Relatórios", "", "Presenças/faltas (diário)", "", true, true, "relatorio.presencasdiario"},
    {"&Relatórios", "", "Quadro de horários", "", false, true, "relatorio.quadrohorarios"},
    {"&Relatórios", "", "Escala de revezamento", "", false, true, "relatorio.escala"},
    {"&Relatórios", "", "Crachás", "", false, true, "relatorio.crachas"},
    {"&Relatórios", "Banco de horas", "Analítico", "", true, true, "relatorio.bancoanalitico"},
    {"&Relatórios", "Banco de horas", "Total geral", "", true, true, "relatorio.bancototal"},
    {"&Relatórios", "", "Extras", "", false, true, "relatorio.extras"},
    {"&Relatórios", "", "Extras não autorizadas", "", false, true, "relatorio.extrasnaoautorizadas"},
    {"&Relatórios", "", "Espelho de ponto geral", "", false, true, "relatorio.espelhogeral"},
    {"&Relatórios", "", "Cartão de ponto", "", false, true, "relatorio.cartao"},
    {"&Relatórios", "", "Espelho de ponto analítico", "", false, true, "relatorio.espelhoanalitico"},
    {"&Relatórios", "", "Cartão de ponto analítico", "", false, true, "relatorio.cartaoanalitico"},
    {"&Relatórios", "", "Total geral de horas", "", false, true, "relatorio.totalgeral"},
    {"&Relatórios", "", "Presenças/faltas (analítico)", "", false, true, "relatorio.presencasanalitico"},
    {"&Relatórios", "", "Observações/justificativas", "", false, true, "relatorio.observacoes"},
    {"&Relatórios", "", "Horário móvel", "", false, true, "relatorio.horariomovel"},
    {"&Relatórios", "", "Tratamentos de marcações", "", true, true, "relatorio.tratamentos"},
    {"&Relatórios", "", "Arquivo AEJ", "", true, true, "relatorio.aej"},
    {"&Relatórios", "", "Anormalidades", "", false, true, "relatorio.anormalidades"},
    {"&Utilitários", "", "Buscar registros antigos", "", true, true, "util.buscarregistros"},
    {"&Utilitários", "", "Coleta Dalvex", "", true, true, "util.coletadalvex"},
    {"&Utilitários", "", "Impressoras", "", true, true, "util.impressoras"},
    {"&Utilitários", "", "Editor de texto", "", true, true, "util.editor"},
    {"&Utilitários", "", "Calculadora", "", true, true, "util.calculadora"},
    {"&Utilitários", "", "Manutenção de pontos", "", true, true, "util.manutencaopontos"},
    {"&Utilitários", "", "Manutenção do Relógio", "", true, true, "util.manutencaorelogio"},
    {"&Utilitários", "", "Exclusão de movimentos", "", true, true, "util.exclusaomovimentos"},
    {"&Utilitários", "", "Visualizar/excluir pontos", "", true, true, "util.visualizarpontos"},
    {"&Utilitários", "", "Eliminação de marcações em sequência", "", true, true, "util.eliminarsequencia"},
    {"&Utilitários", "", "Exclusão de anormalidades", "", false, true, "util.exclusaoanormalidades"},
    {"&Utilitários", "", "Importar funcionários via arquivo texto", "", true, true,
     "util.importarfuncionarios"},
    {"&Utilitários", "", "Importar pontos de arquivo texto (TMD)", "", false, true, "util.importartmd"},
    {"&Utilitários", "", "Importar pontos de arquivo AFD", "", true, true, "util.importarafd"},
    {"&Utilitários", "", "Importar pontos de banco de dados", "", false, true, "util.importarbanco"},
    {"&Utilitários", "", "Fechamento de período", "", true, true, "util.fechamento"},
    {"&Utilitários", "", "Expurgo de originais e tratamentos", "", true, true, "util.expurgo"},
    {"&Utilitários", "", "Reindexação de arquivos", "", true, true, "util.reindexacao"},
    {"&Utilitários", "", "Backup do sistema", "", true, true, "util.backup"},
    {"&Ajuda", "", "Cronvel", "F1", true, true, "ajuda.topicos"},
    {"&Ajuda", "", "Leis Trabalhistas", "", false, true, "ajuda.leis"},
    {"&Ajuda", "", "Trocar empresa", "F2", false, false, "ajuda.trocarempresa"},
    {"&Ajuda", "", "Sobre", "", true, true, "ajuda.sobre"},
    {"&Sair", "", "&Sair", "", true, true, "sair"},
};

// Copies each row in table order. Captions are converted with fromUtf8 because of their accents;
// the short-cut and the command, being ASCII, use fromLatin1.
QList<EntradaMenu> montarMenu() {
    QList<EntradaMenu> menu;
    for (const auto& e : entradas)
        menu.append({QString::fromUtf8(e.menu), QString::fromUtf8(e.submenu), QString::fromUtf8(e.texto),
                     QString::fromLatin1(e.atalho), e.visivel, e.habilitado, QString::fromLatin1(e.comando)});
    return menu;
}

} // namespace

const QList<EntradaMenu>& menuPrincipal() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe. The list lives until the program ends, so references and pointers into it stay
    // valid.
    static const QList<EntradaMenu> menu = montarMenu();
    return menu;
}

// Searches menuPrincipal linearly and returns the first entry whose command matches. The pointer
// points into the static list.
const EntradaMenu* entradaMenu(const QString& comando) {
    for (const EntradaMenu& e : menuPrincipal())
        if (e.comando == comando)
            return &e;
    return nullptr;
}

const QList<EntradaSemFuncao>& entradasSemFuncao() {
    // Each of these five commands is hidden (visivel false) in the table. The message is what the
    // operator sees in place of the function.
    static const QList<EntradaSemFuncao> entradas = {
        {QStringLiteral("cadastro.mensagens"),
         QStringLiteral("Mensagens para funcionários: o cadastro das mensagens mostradas aos "
                        "funcionários no relógio não faz parte desta edição do Cronvel.")},
        {QStringLiteral("relatorio.crachas"),
         QStringLiteral("Crachás: a impressão dos crachás dos funcionários não faz parte desta "
                        "edição do Cronvel.")},
        {QStringLiteral("relatorio.cartaoanalitico"),
         QStringLiteral("Cartão de ponto analítico: este relatório não é emitido nesta edição do "
                        "Cronvel. Use o \"Cartão de ponto\" ou o \"Espelho de ponto analítico\".")},
        {QStringLiteral("relatorio.observacoes"),
         QStringLiteral("Observações/justificativas: este relatório não faz parte desta edição do "
                        "Cronvel. As observações de cada dia saem no espelho de ponto.")},
        {QStringLiteral("relatorio.anormalidades"),
         QStringLiteral("Anormalidades: este relatório não faz parte desta edição do Cronvel, que não "
                        "registra anormalidades.")},
    };
    return entradas;
}

const QStringList& entradasSemOperacao() {
    static const QStringList entradas = {QStringLiteral("ajuda.leis"), QStringLiteral("util.importarbanco")};
    return entradas;
}

const QList<BotaoFerramenta>& botoesFerramenta() {
    // The captions differ from the menu captions, but each button carries a command string, so it
    // runs whatever that command runs.
    static const QList<BotaoFerramenta> botoes = {
        {QStringLiteral("Parâmetro"), QStringLiteral("cadastro.parametros")},
        {QStringLiteral("Horário de trabalho"), QStringLiteral("cadastro.horarios")},
        {QStringLiteral("Espelho"), QStringLiteral("relatorio.espelho")},
        {QStringLiteral("Gráfico de horas"), QStringLiteral("relatorio.grafico")},
        {QStringLiteral("Relógio de cartão"), QStringLiteral("util.manutencaorelogio")},
        {QStringLiteral("Coleta Dalvex"), QStringLiteral("util.coletadalvex")},
        {QStringLiteral("Comunicação Zumbel"), QStringLiteral("util.coletazumbel")},
        {QStringLiteral("Ajuda"), QStringLiteral("ajuda.topicos")},
        {QStringLiteral("Sair"), QStringLiteral("sair")},
    };
    return botoes;
}

} // namespace cronvel
