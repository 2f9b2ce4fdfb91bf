#include "menuprincipal.h"

namespace cronvel {

namespace {

QList<EntradaMenu> montarMenu() {
    const QString cadastro = QStringLiteral("&Cadastro");
    const QString config = QStringLiteral("C&onfigurações");
    const QString relatorios = QStringLiteral("&Relatórios");
    const QString utilitarios = QStringLiteral("&Utilitários");
    const QString ajuda = QStringLiteral("&Ajuda");
    const QString cadastros = QStringLiteral("Cadastros");

    QList<EntradaMenu> m;
    auto item = [&m](const QString& menu, const QString& texto, const QString& comando, bool visivel = true,
                     const QString& atalho = {}, const QString& submenu = {}) {
        m.append({menu, submenu, texto, atalho, visivel, true, comando});
    };

    item(cadastro, QStringLiteral("Cargos"), QStringLiteral("cadastro.cargos"));
    item(cadastro, QStringLiteral("Centros de custos"), QStringLiteral("cadastro.ccustos"));
    item(cadastro, QStringLiteral("Setores"), QStringLiteral("cadastro.setores"));
    item(cadastro, QStringLiteral("Seções"), QStringLiteral("cadastro.secoes"));
    item(cadastro, QStringLiteral("Departamentos"), QStringLiteral("cadastro.deptos"));
    item(cadastro, QStringLiteral("Feriados"), QStringLiteral("cadastro.feriados"));
    item(cadastro, QStringLiteral("Ocorrências"), QStringLiteral("cadastro.ocorrencias"));
    item(cadastro, QStringLiteral("Horários de trabalho"), QStringLiteral("cadastro.horarios"), true,
         QStringLiteral("Ctrl+H"));
    item(cadastro, QStringLiteral("Horário móvel/Escala flexível"), QStringLiteral("cadastro.horariomovel"), true,
         QStringLiteral("Ctrl+M"));
    item(cadastro, QStringLiteral("Parâmetros"), QStringLiteral("cadastro.parametros"), true, QStringLiteral("Ctrl+P"));
    item(cadastro, QStringLiteral("Mensagens para funcionários"), QStringLiteral("cadastro.mensagens"), false);
    item(cadastro, QStringLiteral("Faixa de horários para controle de acesso"), QStringLiteral("cadastro.faixas"), false);
    item(cadastro, QStringLiteral("Associação de faixas de horário para funcionários"),
         QStringLiteral("cadastro.associacaofaixas"), false);

    item(config, QStringLiteral("Formato para exportação para folha"), QStringLiteral("config.exportacao"));
    item(config, QStringLiteral("Senhas"), QStringLiteral("config.senhas"));
    item(config, QStringLiteral("Backup automático"), QStringLiteral("config.backupautomatico"));

    item(relatorios, QStringLiteral("Gráfico"), QStringLiteral("relatorio.grafico"));
    item(relatorios, QStringLiteral("Funcionários"), QStringLiteral("relatorio.funcionarios"));
    const struct {
        const char* texto;
        const char* comando;
    } listas[] = {{"Cargos", "relatorio.cargos"},       {"Centros de custos", "relatorio.ccustos"},
                  {"Setores", "relatorio.setores"},     {"Seções", "relatorio.secoes"},
                  {"Departamentos", "relatorio.deptos"}, {"Feriados", "relatorio.feriados"},
                  {"Ocorrências", "relatorio.ocorrencias"}, {"Horários de trabalho", "relatorio.horarios"}};
    for (const auto& l : listas)
        item(relatorios, QString::fromUtf8(l.texto), QString::fromLatin1(l.comando), true, {}, cadastros);
    item(relatorios, QStringLiteral("Espelho de ponto mensal"), QStringLiteral("relatorio.espelho"), true,
         QStringLiteral("Ctrl+E"));
    item(relatorios, QStringLiteral("Ocorrências analítico"), QStringLiteral("relatorio.ocorrenciasanalitico"));
    item(relatorios, QStringLiteral("Presenças/faltas (diário)"), QStringLiteral("relatorio.presencasdiario"));
    const struct {
        const char* texto;
        const char* comando;
    } ocultos[] = {{"Quadro de horários", "relatorio.quadrohorarios"},
                   {"Escala de revezamento", "relatorio.escala"},
                   {"Crachás", "relatorio.crachas"},
                   {"Banco de horas", "relatorio.bancohoras"},
                   {"Extras", "relatorio.extras"},
                   {"Extras não autorizadas", "relatorio.extrasnaoautorizadas"},
                   {"Espelho de ponto geral", "relatorio.espelhogeral"},
                   {"Cartão de ponto", "relatorio.cartao"},
                   {"Espelho de ponto analítico", "relatorio.espelhoanalitico"},
                   {"Cartão de ponto analítico", "relatorio.cartaoanalitico"},
                   {"Total geral de horas", "relatorio.totalgeral"},
                   {"Presenças/faltas (analítico)", "relatorio.presencasanalitico"},
                   {"Observações/justificativas", "relatorio.observacoes"},
                   {"Horário móvel", "relatorio.horariomovel"},
                   {"Anormalidades", "relatorio.anormalidades"}};
    for (const auto& o : ocultos)
        item(relatorios, QString::fromUtf8(o.texto), QString::fromLatin1(o.comando), false);

    item(utilitarios, QStringLiteral("Buscar registros antigos"), QStringLiteral("util.buscarregistros"));
    item(utilitarios, QStringLiteral("Coleta Dalvex"), QStringLiteral("util.coletadalvex"));
    item(utilitarios, QStringLiteral("Impressoras"), QStringLiteral("util.impressoras"));
    item(utilitarios, QStringLiteral("Editor de texto"), QStringLiteral("util.editor"));
    item(utilitarios, QStringLiteral("Calculadora"), QStringLiteral("util.calculadora"));
    item(utilitarios, QStringLiteral("Manutenção de pontos"), QStringLiteral("util.manutencaopontos"));
    item(utilitarios, QStringLiteral("Manutenção do Relógio"), QStringLiteral("util.manutencaorelogio"));
    item(utilitarios, QStringLiteral("Exclusão de movimentos"), QStringLiteral("util.exclusaomovimentos"));
    item(utilitarios, QStringLiteral("Visualizar/excluir pontos"), QStringLiteral("util.visualizarpontos"));
    item(utilitarios, QStringLiteral("Eliminação de marcações em sequência"), QStringLiteral("util.eliminarsequencia"));
    item(utilitarios, QStringLiteral("Exclusão de anormalidades"), QStringLiteral("util.exclusaoanormalidades"), false);
    item(utilitarios, QStringLiteral("Importar funcionários via arquivo texto"),
         QStringLiteral("util.importarfuncionarios"));
    item(utilitarios, QStringLiteral("Importar pontos de arquivo texto (TMD)"), QStringLiteral("util.importartmd"), false);
    item(utilitarios, QStringLiteral("Importar pontos de banco de dados"), QStringLiteral("util.importarbanco"), false);
    item(utilitarios, QStringLiteral("Reindexação de arquivos"), QStringLiteral("util.reindexacao"));
    item(utilitarios, QStringLiteral("Backup do sistema"), QStringLiteral("util.backup"));

    item(ajuda, QStringLiteral("Cronvel"), QStringLiteral("ajuda.topicos"), true, QStringLiteral("F1"));
    item(ajuda, QStringLiteral("Leis Trabalhistas"), QStringLiteral("ajuda.leis"), false);
    m.append({ajuda, {}, QStringLiteral("Trocar empresa"), QStringLiteral("F2"), false, false,
              QStringLiteral("ajuda.trocarempresa")});
    item(ajuda, QStringLiteral("Sobre"), QStringLiteral("ajuda.sobre"));

    item(QStringLiteral("&Sair"), QStringLiteral("&Sair"), QStringLiteral("sair"));
    return m;
}

} // namespace

const QList<EntradaMenu>& menuPrincipal() {
    static const QList<EntradaMenu> menu = montarMenu();
    return menu;
}

const EntradaMenu* entradaMenu(const QString& comando) {
    for (const EntradaMenu& e : menuPrincipal())
        if (e.comando == comando)
            return &e;
    return nullptr;
}

const QList<BotaoFerramenta>& botoesFerramenta() {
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
