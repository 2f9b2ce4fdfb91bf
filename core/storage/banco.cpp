#include "banco.h"

#include <QAtomicInteger>
#include <QCollator>
#include <QCoreApplication>
#include <QLockFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>

#include <sqlite3.h>

namespace cronvel::storage {

namespace {

const QString formatoData = QStringLiteral("yyyy-MM-dd");
const QString formatoDataHora = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString citado(const QString& nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

QString chaveNome(const QString& nome) { return nome.toUpper(); }

QString tipoSql(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Flag:
    case TipoCampo::InteiroCurto:
    case TipoCampo::Inteiro:
        return QStringLiteral("INTEGER");
    case TipoCampo::Numero:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}

QString nomeIndice(const QString& tabela, const QString& ordem) {
    QString sufixo = ordem.isEmpty() ? QStringLiteral("CHAVE") : ordem;
    sufixo.replace(QLatin1Char(','), QLatin1Char('_'));
    return tabela.toUpper() + QLatin1Char('_') + sufixo.toUpper();
}

QString colunasIndice(const Tabela& def, const QStringList& campos, bool semCaixa) {
    QStringList partes;
    for (const QString& nome : campos) {
        const Campo* campo = def.campo(nome);
        const bool texto = campo && (campo->tipo == TipoCampo::Texto || campo->tipo == TipoCampo::Memo);
        partes << citado(nome) + (semCaixa && texto ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    return partes.join(QStringLiteral(", "));
}

bool vazioParaObrigatorio(const Campo& campo, const QVariant& valor) {
    if (valor.isNull() || !valor.isValid())
        return true;
    if (campo.tipo == TipoCampo::Texto || campo.tipo == TipoCampo::Memo)
        return valor.toString().isEmpty();
    if (campo.tipo == TipoCampo::Data)
        return valor.metaType().id() == QMetaType::QDate && !valor.toDate().isValid();
    return false;
}

void ligarParametros(QSqlQuery& query, const QVariantMap& parametros) {
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) {
        const QString nome = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        QVariant valor = it.value();
        if (valor.metaType().id() == QMetaType::QDate)
            valor = valor.toDate().toString(formatoData);
        else if (valor.metaType().id() == QMetaType::QDateTime)
            valor = valor.toDateTime().toString(formatoDataHora);
        else if (valor.metaType().id() == QMetaType::Bool)
            valor = valor.toBool() ? 1 : 0;
        query.bindValue(nome, valor);
    }
}

/// Orders two names as a Brazilian reader does: accents after their plain letter (JOÃO before JOSÉ),
/// case after the letter.
int compararNomes(void*, int bytesA, const void* a, int bytesB, const void* b) {
    static thread_local const QCollator colacao(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return colacao.compare(QStringView(static_cast<const QChar*>(a), bytesA / qsizetype(sizeof(QChar))),
                           QStringView(static_cast<const QChar*>(b), bytesB / qsizetype(sizeof(QChar))));
}

void registrarColacaoDeNomes(const QSqlDatabase& db) {
    const QVariant alca = db.driver()->handle();
    if (!alca.isValid() || qstrcmp(alca.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* conexao = *static_cast<sqlite3* const*>(alca.constData()))
        sqlite3_create_collation_v2(conexao, colacaoDeNomes().toLatin1().constData(), SQLITE_UTF16_ALIGNED, nullptr,
                                    compararNomes, nullptr);
}

} // namespace

Resultado<std::shared_ptr<Banco>> Banco::abrir(const QString& pasta, Lugar lugar, Abertura abertura) {
    using R = Resultado<std::shared_ptr<Banco>>;
    if (!QDir(pasta).exists())
        return R::falha(abertura == Abertura::Existente
                            ? QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(pasta))
                            : QStringLiteral("Pasta de dados não encontrada: %1").arg(QDir::toNativeSeparators(pasta)));
    static QAtomicInteger<int> sequencia = 0;
    const QString conexao = QStringLiteral("cronvel-%1").arg(sequencia.fetchAndAddRelaxed(1));
    std::shared_ptr<Banco> banco(new Banco(QDir(pasta).absolutePath(), lugar, conexao));
    const QFileInfo info(banco->arquivo());
    const QString nome = QDir::toNativeSeparators(banco->arquivo());
    if (abertura == Abertura::Existente && !info.exists())
        return R::falha(QStringLiteral("o arquivo %1 não existe").arg(nome));
    // The engine takes an empty file for a new database; only a program that creates one may do so.
    if (abertura == Abertura::Existente && info.size() == 0)
        return R::falha(QStringLiteral("o arquivo %1 está vazio").arg(nome));
    const bool existia = info.exists() && info.size() > 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
    db.setDatabaseName(banco->arquivo());
    if (!db.open())
        return R::falha(QStringLiteral("não foi possível abrir %1 (%2)").arg(nome, banco->mensagemDoErro(db.lastError())));
    registrarColacaoDeNomes(db);
    // Checked before anything writes to it: a damaged page must not be written on. A file that another
    // program is writing cannot be read now; what is done with it next waits for that program as usual.
    if (existia) {
        bool ocupado = false;
        if (Status s = banco->verificar(Verificacao::Rapida, ocupado); !s && !ocupado)
            return R::falha(s.erro());
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // A write that meets another program's write waits for it a little instead of failing at once.
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    return banco;
}

namespace {

const QString prefixoTrabalho = QStringLiteral("trabalho-");
const QString travaTrabalho = QStringLiteral("em-uso.lck");

/// Removes the work folders under `pastaTemp` whose run has ended: their lock is free or was left by
/// a process that no longer exists.
void removerTrabalhosAbandonados(const QString& pastaTemp) {
    const QDir temp(pastaTemp);
    for (const QString& nome : temp.entryList({prefixoTrabalho + QLatin1Char('*')}, QDir::Dirs)) {
        const QString pasta = temp.filePath(nome);
        // A folder without its lock may belong to a run that is still taking it.
        const QFileInfo lock(QDir(pasta).filePath(travaTrabalho));
        if (!lock.exists() && QFileInfo(pasta).lastModified().secsTo(QDateTime::currentDateTime()) < 3600)
            continue;
        QLockFile trava(lock.filePath());
        trava.setStaleLockTime(0);
        if (trava.tryLock(0)) {
            trava.unlock();
            QDir(pasta).removeRecursively();
        }
    }
}

/// A run's work folder, its lock and its database; the folder is removed once the database is closed.
struct Trabalho {
    QString pasta;
    std::unique_ptr<QLockFile> trava;
    std::shared_ptr<Banco> banco;

    ~Trabalho() {
        banco.reset();
        trava.reset();
        QDir(pasta).removeRecursively();
    }
};

} // namespace

Resultado<std::shared_ptr<Banco>> Banco::abrirTrabalho(const QString& pastaTemp) {
    using R = Resultado<std::shared_ptr<Banco>>;
    if (!QDir().mkpath(pastaTemp))
        return R::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pastaTemp)));
    removerTrabalhosAbandonados(pastaTemp);
    auto trabalho = std::make_shared<Trabalho>();
    for (int n = 0; trabalho->pasta.isEmpty(); ++n) {
        const QString candidata = QDir(pastaTemp).filePath(
            prefixoTrabalho + QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(n));
        if (!QFileInfo::exists(candidata) && QDir().mkdir(candidata))
            trabalho->pasta = candidata;
        else if (n > 1000)
            return R::falha(
                QStringLiteral("Não foi possível criar uma pasta de trabalho em %1.").arg(QDir::toNativeSeparators(pastaTemp)));
    }
    trabalho->trava = std::make_unique<QLockFile>(QDir(trabalho->pasta).filePath(travaTrabalho));
    if (!trabalho->trava->tryLock(0))
        return R::falha(QStringLiteral("Não foi possível reservar a pasta de trabalho %1.")
                            .arg(QDir::toNativeSeparators(trabalho->pasta)));
    auto banco = abrir(trabalho->pasta, Lugar::Temp);
    if (!banco)
        return banco;
    if (Status s = banco.valor()->completarCatalogo(); !s)
        return R::falha(s.erro());
    trabalho->banco = banco.valor();
    // The caller holds the database; the folder and its lock live exactly as long as it does.
    return std::shared_ptr<Banco>(trabalho, trabalho->banco.get());
}

QString mensagemBancoInutilizavel(const QString& qual, const QString& causa) {
    return QStringLiteral("O banco de dados %1 não foi encontrado ou está danificado: %2. "
                          "Restaure uma cópia de segurança.")
        .arg(qual, causa);
}

Banco::Banco(QString pasta, Lugar lugar, QString conexao)
    : m_pasta(std::move(pasta)), m_lugar(lugar), m_conexao(std::move(conexao)) {}

Banco::~Banco() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        if (db.isOpen()) {
            if (m_profundidade > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_conexao);
}

QString Banco::arquivo() const { return QDir(m_pasta).filePath(QString::fromLatin1(nomeArquivo)); }

QSqlDatabase Banco::conexao() const { return QSqlDatabase::database(m_conexao, false); }

const Tabela* Banco::definicao(const QString& nome) const {
    auto it = m_definicoes.constFind(chaveNome(nome));
    if (it != m_definicoes.constEnd())
        return &it.value();
    return tabela(nome, m_lugar);
}

bool Banco::existeTabela(const QString& nome) const {
    return tabelas().contains(nome, Qt::CaseInsensitive);
}

QStringList Banco::tabelas() const { return conexao().tables(QSql::Tables); }

Status Banco::criarTabela(const Tabela& def) {
    if (def.campos.isEmpty())
        return Status::falha(QStringLiteral("Tabela %1 sem campos.").arg(def.nome));
    Transacao transacao(*this);
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(citado(def.nome))))
        return Status::falha(q.lastError().text());
    QStringList colunas;
    for (const Campo& campo : def.campos)
        colunas << citado(campo.nome) + QLatin1Char(' ') + tipoSql(campo.tipo) +
                       (campo.obrigatorio ? QStringLiteral(" NOT NULL") : QString());
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(citado(def.nome), colunas.join(QStringLiteral(", ")))))
        return Status::falha(q.lastError().text());
    if (Status s = criarIndices(def); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    m_definicoes.insert(chaveNome(def.nome), def);
    return {};
}

Status Banco::completarColunas(const Tabela& def) {
    const QSqlRecord existentes = conexao().record(def.nome);
    QSqlQuery q(conexao());
    for (const Campo& campo : def.campos) {
        if (existentes.contains(campo.nome))
            continue;
        // Rows already stored have no value for a new field, so it cannot be NOT NULL there.
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(citado(def.nome), citado(campo.nome), tipoSql(campo.tipo))))
            return Status::falha(q.lastError().text());
    }
    return {};
}

Status Banco::criarIndices(const Tabela& def) {
    QSqlQuery q(conexao());
    if (!def.chave.isEmpty()) {
        const QString sql = QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citado(nomeIndice(def.nome, {})), citado(def.nome),
                                     colunasIndice(def, def.chave, false));
        if (!q.exec(sql))
            return Status::falha(q.lastError().text());
    }
    for (const Ordem& ordem : def.ordens) {
        const QString colunas = colunasIndice(def, ordem.campos, ordem.semCaixa);
        const QString simples = nomeIndice(def.nome, ordem.nome);
        if (ordem.unica) {
            const auto repetidos = valoresRepetidos(def.nome, ordem.campos);
            if (!repetidos)
                return Status::falha(repetidos.erro());
            if (!repetidos.valor()) {
                // The plain index an older catalogue made for this order gives way to the unique one.
                const QString unica = simples + QStringLiteral("_UNICA");
                if (!q.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citado(unica), citado(def.nome), colunas)) ||
                    !q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(citado(simples))))
                    return Status::falha(q.lastError().text());
                continue;
            }
            // A table that already holds repeated values keeps opening with a plain index, so that
            // the rows can still be found and corrected; the unique index comes once they are.
        }
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citado(simples), citado(def.nome), colunas);
        if (!q.exec(sql))
            return Status::falha(q.lastError().text());
    }
    return {};
}

Resultado<bool> Banco::valoresRepetidos(const QString& tabela, const QStringList& campos) const {
    QStringList colunas, presentes;
    for (const QString& campo : campos) {
        colunas << citado(campo);
        presentes << citado(campo) + QStringLiteral(" IS NOT NULL");
    }
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING COUNT(*) > 1 LIMIT 1")
                    .arg(citado(tabela), presentes.join(QStringLiteral(" AND ")), colunas.join(QStringLiteral(", ")))))
        return Resultado<bool>::falha(q.lastError().text());
    return q.next();
}

Status Banco::completarCatalogo() {
    for (const Tabela& def : tabelasDe(m_lugar)) {
        if (existeTabela(def.nome)) {
            // A table made by an older catalogue gains the fields and orders added since.
            if (Status s = completarColunas(def); !s)
                return Status::falha(QStringLiteral("Tabela %1: %2").arg(def.nome, s.erro()));
            if (Status s = criarIndices(def); !s)
                return Status::falha(QStringLiteral("Tabela %1: %2").arg(def.nome, s.erro()));
            continue;
        }
        if (Status s = criarTabela(def); !s)
            return Status::falha(QStringLiteral("Tabela %1: %2").arg(def.nome, s.erro()));
    }
    return {};
}

Status Banco::renomearTabela(const QString& de, const QString& para) {
    if (cursoresAbertos(de) > 0)
        return Status::falha(QStringLiteral("Tabela %1 em uso.").arg(de));
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(citado(de), citado(para))))
        return Status::falha(q.lastError().text());
    if (const Tabela* antiga = definicao(de)) {
        Tabela nova = *antiga;
        nova.nome = para;
        m_definicoes.remove(chaveNome(de));
        m_definicoes.insert(chaveNome(para), nova);
    }
    return {};
}

Status Banco::excluirTabela(const QString& nome) {
    if (cursoresAbertos(nome) > 0)
        return Status::falha(QStringLiteral("Tabela %1 em uso.").arg(nome));
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(citado(nome))))
        return Status::falha(q.lastError().text());
    m_definicoes.remove(chaveNome(nome));
    return {};
}

Status Banco::reindexar(const QString& nome) {
    if (cursoresAbertos(nome) > 0)
        return Status::falha(QStringLiteral("Tabela %1 em uso.").arg(nome));
    const Tabela* def = definicao(nome);
    if (!def || !existeTabela(nome))
        return Status::falha(QStringLiteral("Tabela %1 não encontrada.").arg(nome));
    Transacao transacao(*this);
    QSqlQuery q(conexao());
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :t "
                             "AND sql IS NOT NULL"));
    q.bindValue(QStringLiteral(":t"), def->nome);
    if (!q.exec())
        return Status::falha(q.lastError().text());
    QStringList indices;
    while (q.next())
        indices << q.value(0).toString();
    for (const QString& indice : indices)
        if (!q.exec(QStringLiteral("DROP INDEX %1").arg(citado(indice))))
            return Status::falha(q.lastError().text());
    if (Status s = criarIndices(*def); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Status Banco::compactar() {
    if (cursoresAbertos() > 0)
        return Status::falha(QStringLiteral("Existem tabelas abertas; feche-as antes de compactar."));
    if (m_profundidade > 0)
        return Status::falha(QStringLiteral("Não é possível compactar durante uma gravação em lote."));
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("VACUUM")))
        return Status::falha(q.lastError().text());
    return {};
}

Status Banco::verificar(Verificacao verificacao) const {
    bool ocupado = false;
    return verificar(verificacao, ocupado);
}

Status Banco::verificar(Verificacao verificacao, bool& ocupado) const {
    const QString nome = QDir::toNativeSeparators(arquivo());
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    const bool executou = q.exec(verificacao == Verificacao::Rapida ? QStringLiteral("PRAGMA quick_check(20)")
                                                                    : QStringLiteral("PRAGMA integrity_check(20)"));
    if (!executou) {
        const int primario = q.lastError().nativeErrorCode().toInt() & 0xFF;
        ocupado = primario == 5 || primario == 6;
        if (ocupado) // another program is writing it: the file cannot be read now, which is no damage
            return Status::falha(mensagemDoErro(q.lastError()));
        if (primario == 26) // not a database
            return Status::falha(QStringLiteral("o arquivo %1 não é um banco de dados").arg(nome));
        return Status::falha(QStringLiteral("o arquivo %1 está danificado: sua estrutura não pode ser lida (a "
                                            "Reindexação não corrige este problema)")
                                 .arg(nome));
    }
    int problemas = 0;
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok"))
            ++problemas;
    if (problemas == 0)
        return {};
    return Status::falha(QStringLiteral("o arquivo %1 está danificado: a verificação encontrou %2 em sua estrutura "
                                        "(a Reindexação não corrige este problema)")
                             .arg(nome, problemas == 1 ? QStringLiteral("um problema")
                                                       : QStringLiteral("%1 problemas").arg(problemas)));
}

QVariant Banco::paraBanco(const Campo& campo, const QVariant& valor) {
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    switch (campo.tipo) {
    case TipoCampo::Texto: {
        QString texto = valor.toString();
        if (campo.largura > 0 && texto.size() > campo.largura)
            texto.truncate(campo.largura);
        return texto;
    }
    case TipoCampo::Memo:
        return valor.toString();
    case TipoCampo::Data:
        if (valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime) {
            const QDate data = valor.toDate();
            return data.isValid() ? QVariant(data.toString(formatoData)) : QVariant();
        }
        return valor.toString();
    case TipoCampo::DataHora:
        if (valor.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dh = valor.toDateTime();
            return dh.isValid() ? QVariant(dh.toString(formatoDataHora)) : QVariant();
        }
        return valor.toString();
    case TipoCampo::Flag:
        return valor.toBool() ? 1 : 0;
    case TipoCampo::InteiroCurto:
    case TipoCampo::Inteiro:
        return valor.toInt();
    case TipoCampo::Numero:
        return valor.toDouble();
    }
    return valor;
}

namespace {

/// A stored date "YYYY-MM-DD" read without the general date parser, which costs more than the rest of a
/// large read; any other text goes through the parser and so still gives its invalid date.
QDate dataGravada(const QString& texto) {
    const auto digito = [&texto](int i) { return texto.at(i).unicode() - '0'; };
    const bool forma = texto.size() == 10 && texto.at(4) == QLatin1Char('-') && texto.at(7) == QLatin1Char('-');
    if (forma) {
        bool digitos = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            digitos = digitos && digito(i) >= 0 && digito(i) <= 9;
        if (digitos)
            return QDate(digito(0) * 1000 + digito(1) * 100 + digito(2) * 10 + digito(3), digito(5) * 10 + digito(6),
                         digito(8) * 10 + digito(9));
    }
    return QDate::fromString(texto, formatoData);
}

} // namespace

QVariant Banco::doBanco(const Campo& campo, const QVariant& valor) {
    switch (campo.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.isNull() ? QString() : valor.toString();
    case TipoCampo::Data:
        return valor.isNull() ? QDate() : dataGravada(valor.toString());
    case TipoCampo::DataHora:
        return valor.isNull() ? QDateTime() : QDateTime::fromString(valor.toString(), formatoDataHora);
    case TipoCampo::Flag:
        return valor.toInt() != 0;
    case TipoCampo::InteiroCurto:
    case TipoCampo::Inteiro:
        return valor.isNull() ? QVariant() : QVariant(valor.toInt());
    case TipoCampo::Numero:
        return valor.isNull() ? QVariant() : QVariant(valor.toDouble());
    }
    return valor;
}

Resultado<QList<Registro>> Banco::consulta(const QString& nome, const QString& sql,
                                           const QVariantMap& parametros) const {
    const Tabela* def = definicao(nome);
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Resultado<QList<Registro>>::falha(q.lastError().text());
    ligarParametros(q, parametros);
    if (!q.exec())
        return Resultado<QList<Registro>>::falha(q.lastError().text());
    // The columns of the result and their catalogued fields, looked up once for all rows.
    struct Coluna {
        QString nome;
        const Campo* campo = nullptr;
        bool rowid = false;
    };
    QList<Coluna> colunas;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString nomeColuna = rec.fieldName(i);
        colunas.append({nomeColuna, def ? def->campo(nomeColuna) : nullptr,
                        nomeColuna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0});
    }
    QList<Registro> linhas;
    while (q.next()) {
        Registro linha;
        for (int i = 0; i < colunas.size(); ++i) {
            const Coluna& c = colunas.at(i);
            if (c.rowid)
                linha.definirRowid(q.value(i).toLongLong());
            else
                linha.define(c.nome, c.campo ? doBanco(*c.campo, q.value(i)) : q.value(i));
        }
        linhas.append(linha);
    }
    return linhas;
}

Gravacao Banco::executa(const QString& nome, const QString& sql, const QVariantMap& parametros) {
    Q_UNUSED(nome);
    QSqlQuery q(conexao());
    if (!q.prepare(sql))
        return gravacaoDoErro(q.lastError());
    ligarParametros(q, parametros);
    if (!q.exec())
        return gravacaoDoErro(q.lastError());
    Gravacao g;
    g.linhas = q.numRowsAffected();
    return g;
}

Gravacao Banco::conferirObrigatorios(const Tabela& def, const Registro& linha) const {
    for (const Campo& campo : def.campos)
        if (campo.obrigatorio && vazioParaObrigatorio(campo, linha.valor(campo.nome)))
            return {ErroGravacao::CampoObrigatorio, campo.nome, {}, 0, 0};
    return {};
}

Gravacao Banco::inserir(const QString& nome, const Registro& registro) {
    const Tabela* def = definicao(nome);
    if (!def)
        return Gravacao::falha(QStringLiteral("Tabela %1 não catalogada.").arg(nome));
    if (Gravacao g = conferirObrigatorios(*def, registro); !g.ok())
        return g;
    QStringList colunas, marcas;
    QVariantList valores;
    for (const Campo& campo : def->campos) {
        if (!registro.contem(campo.nome))
            continue;
        colunas << citado(campo.nome);
        marcas << QStringLiteral("?");
        valores << paraBanco(campo, registro.valor(campo.nome));
    }
    QSqlQuery q(conexao());
    const QString sql = colunas.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(citado(def->nome))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(citado(def->nome), colunas.join(QLatin1Char(',')),
                                       marcas.join(QLatin1Char(',')));
    if (!q.prepare(sql))
        return gravacaoDoErro(q.lastError());
    for (const QVariant& v : std::as_const(valores))
        q.addBindValue(v);
    if (!q.exec())
        return gravacaoDoErro(q.lastError());
    Gravacao g;
    g.rowid = q.lastInsertId().toLongLong();
    g.linhas = 1;
    return g;
}

Registro Banco::ler(const QString& nome, qint64 rowid) const {
    const auto linhas = consulta(nome, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = :id").arg(citado(nome)),
                                 {{QStringLiteral("id"), rowid}});
    return linhas.ok() && !linhas.valor().isEmpty() ? linhas.valor().first() : Registro();
}

Gravacao Banco::editar(const QString& nome, qint64 rowid, const Registro& alteracoes) {
    const Tabela* def = definicao(nome);
    if (!def)
        return Gravacao::falha(QStringLiteral("Tabela %1 não catalogada.").arg(nome));
    Registro resultado = ler(nome, rowid);
    if (resultado.vazio())
        return Gravacao::falha(QStringLiteral("Registro não encontrado em %1.").arg(nome));
    for (const QString& campo : alteracoes.campos())
        resultado.define(campo, alteracoes.valor(campo));
    if (Gravacao g = conferirObrigatorios(*def, resultado); !g.ok())
        return g;
    QStringList atribuicoes;
    QVariantList valores;
    for (const Campo& campo : def->campos) {
        if (!alteracoes.contem(campo.nome))
            continue;
        atribuicoes << citado(campo.nome) + QStringLiteral(" = ?");
        valores << paraBanco(campo, alteracoes.valor(campo.nome));
    }
    if (atribuicoes.isEmpty())
        return {};
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(citado(def->nome), atribuicoes.join(QStringLiteral(", ")))))
        return gravacaoDoErro(q.lastError());
    for (const QVariant& v : std::as_const(valores))
        q.addBindValue(v);
    q.addBindValue(rowid);
    if (!q.exec())
        return gravacaoDoErro(q.lastError());
    Gravacao g;
    g.rowid = rowid;
    g.linhas = q.numRowsAffected();
    return g;
}

Gravacao Banco::excluir(const QString& nome, qint64 rowid) {
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(citado(nome))))
        return gravacaoDoErro(q.lastError());
    q.addBindValue(rowid);
    if (!q.exec())
        return gravacaoDoErro(q.lastError());
    Gravacao g;
    g.linhas = q.numRowsAffected();
    return g;
}

Gravacao Banco::gravacaoDoErro(const QSqlError& erro) const {
    // Extended SQLite result codes: 2067 unique, 1555 primary key, 1299 not null; 19 is the plain
    // constraint code when extended codes are off, told apart by the engine's text.
    const int codigo = erro.nativeErrorCode().toInt();
    const QString texto = erro.databaseText();
    if (codigo == 2067 || codigo == 1555 || texto.contains(QLatin1String("UNIQUE constraint failed"))) {
        // "UNIQUE constraint failed: ARQUIVO.DES_DOCTO": the fields of the index that refused the row.
        QStringList campos;
        for (const QString& coluna : texto.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            campos << coluna.section(QLatin1Char('.'), -1).trimmed();
        return {ErroGravacao::ChaveDuplicada, campos.join(QLatin1Char(',')), texto, 0, 0};
    }
    if (codigo == 1299 || texto.contains(QLatin1String("NOT NULL constraint failed"))) {
        const QString campo = texto.section(QLatin1Char('.'), -1).trimmed();
        return {ErroGravacao::CampoObrigatorio, campo, texto, 0, 0};
    }
    return Gravacao::falha(mensagemDoErro(erro));
}

QString Banco::mensagemDoErro(const QSqlError& erro) const {
    const QString nome = QDir::toNativeSeparators(arquivo());
    // Primary SQLite result codes; the extended codes keep them in their low byte.
    switch (erro.nativeErrorCode().toInt() & 0xFF) {
    case 13:
        return QStringLiteral("Não há espaço livre no disco para gravar o banco de dados %1. Libere espaço e "
                              "tente novamente; nada do que estava sendo gravado foi guardado.")
            .arg(nome);
    case 11:
        return QStringLiteral("O banco de dados %1 está danificado. Restaure uma cópia de segurança; a "
                              "Reindexação não corrige este problema.")
            .arg(nome);
    case 26:
        return QStringLiteral("O arquivo %1 não é um banco de dados. Restaure uma cópia de segurança.").arg(nome);
    case 5:
    case 6:
        return QStringLiteral("O banco de dados %1 está em uso por outro programa. Tente novamente em instantes.")
            .arg(nome);
    case 8:
        return QStringLiteral("O banco de dados %1 não pode ser alterado: o arquivo ou a pasta está protegido "
                              "contra gravação.")
            .arg(nome);
    case 10:
        return QStringLiteral("Erro de leitura ou gravação no disco ao acessar o banco de dados %1 (%2).")
            .arg(nome, erro.databaseText());
    case 14:
        return QStringLiteral("Não foi possível abrir o banco de dados %1 (%2).").arg(nome, erro.databaseText());
    default:
        return erro.text();
    }
}

void Banco::registrarCursor(const QString& nome, int delta) {
    int& n = m_cursores[chaveNome(nome)];
    n = std::max(0, n + delta);
}

int Banco::cursoresAbertos(const QString& nome) const {
    if (!nome.isEmpty())
        return m_cursores.value(chaveNome(nome));
    int total = 0;
    for (int n : m_cursores)
        total += n;
    return total;
}

bool Banco::iniciarTransacao() {
    if (m_profundidade++ > 0)
        return true;
    m_transacaoFalhou = false;
    m_erroTransacao.clear();
    QSqlDatabase db = conexao();
    if (db.transaction())
        return true;
    m_erroTransacao = mensagemDoErro(db.lastError());
    return false;
}

bool Banco::encerrarTransacao(bool confirmar) {
    if (!confirmar)
        m_transacaoFalhou = true;
    if (--m_profundidade > 0)
        return confirmar;
    QSqlDatabase db = conexao();
    if (m_transacaoFalhou) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        // The commit's own error is the cause; the rollback after it may only add noise.
        m_erroTransacao = mensagemDoErro(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

Transacao::Transacao(Banco& banco) : m_banco(banco) { m_iniciada = m_banco.iniciarTransacao(); }

Transacao::~Transacao() {
    if (!m_encerrada)
        desfazer();
}

bool Transacao::confirmar() {
    if (m_encerrada)
        return false;
    m_encerrada = true;
    // A guard whose begin failed still closes its level, so the next guard starts a transaction of its own.
    const bool confirmada = m_banco.encerrarTransacao(m_iniciada);
    return m_iniciada && confirmada;
}

QString Transacao::erro() const {
    if (!m_banco.m_erroTransacao.isEmpty())
        return m_banco.m_erroTransacao;
    return QStringLiteral("a gravação foi desfeita por uma falha anterior");
}

void Transacao::desfazer() {
    if (m_encerrada)
        return;
    m_encerrada = true;
    m_banco.encerrarTransacao(false);
}

InsercaoLote::InsercaoLote(Banco& banco, const QString& tabela, const QStringList& campos)
    : m_banco(banco), m_query(std::make_unique<QSqlQuery>(banco.conexao())) {
    const Tabela* def = banco.definicao(tabela);
    if (!def) {
        m_preparacao = Status::falha(QStringLiteral("Tabela %1 não catalogada.").arg(tabela));
        return;
    }
    QStringList colunas, marcas;
    for (const QString& nome : campos) {
        const Campo* campo = def->campo(nome);
        if (!campo) {
            m_preparacao = Status::falha(QStringLiteral("Campo %1 não existe em %2.").arg(nome, tabela));
            return;
        }
        m_campos << *campo;
        colunas << citado(campo->nome);
        marcas << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(citado(def->nome), colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    if (!m_query->prepare(sql))
        m_preparacao = Status::falha(m_query->lastError().text());
}

InsercaoLote::~InsercaoLote() = default;

Gravacao InsercaoLote::inserir(const QVariantList& valores) {
    if (!m_preparacao)
        return Gravacao::falha(m_preparacao.erro());
    if (valores.size() != m_campos.size())
        return Gravacao::falha(QStringLiteral("Quantidade de valores diferente da de campos."));
    for (int i = 0; i < m_campos.size(); ++i) {
        const Campo& campo = m_campos.at(i);
        if (campo.obrigatorio && vazioParaObrigatorio(campo, valores.at(i)))
            return {ErroGravacao::CampoObrigatorio, campo.nome, {}, 0, 0};
    }
    // A prepared statement keeps its bound values between executions; binding only what changed since
    // the last row saves most of the cost of wide rows whose fields repeat (zero bands, the same number).
    m_ligados.resize(m_campos.size());
    for (int i = 0; i < m_campos.size(); ++i) {
        QVariant valor = Banco::paraBanco(m_campos.at(i), valores.at(i));
        if (m_ligados[i] && *m_ligados[i] == valor && m_ligados[i]->typeId() == valor.typeId())
            continue;
        m_query->bindValue(i, valor);
        m_ligados[i] = std::move(valor);
    }
    if (!m_query->exec())
        return m_banco.gravacaoDoErro(m_query->lastError());
    Gravacao g;
    g.linhas = 1;
    return g;
}

} // namespace cronvel::storage
