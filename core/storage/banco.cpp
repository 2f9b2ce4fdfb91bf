/*
 * Wraps one Qt SQL connection, an SQLite file in a folder or a PostgreSQL schema as esquemaDe
 * decides, behind a catalogue of table definitions. abrir picks engine and driver and hands
 * opening to the Motor; completarCatalogo then creates or extends tables and indexes. consulta
 * turns stored values back into typed ones by catalogue field, while inserir, editar, excluir and
 * executa convert with paraBanco and wrap each statement in a savepoint where a failure would
 * abort the transaction. Transacao nests by a depth counter, InsercaoLote buffers rows for
 * multi-row INSERTs that conexao() flushes first, and abrirTrabalho ties a locked work folder to
 * its database.
 */
#include "banco.h"

#include "motor.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QLockFile>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace cronvel::storage {

namespace {

// Dates and date-times are stored as text in these forms; paraBanco, ligarParametros and doBanco
// all use them so bound values compare with stored ones.
const QString formatoData = QStringLiteral("yyyy-MM-dd");
const QString formatoDataHora = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Keys of m_definicoes and m_cursores are upper-cased, so "arquivo" and "ARQUIVO" share one entry.
QString chaveNome(const QString& nome) { return nome.toUpper(); }

// For table "ponto" and order "DATA,FUNC" this gives "PONTO_DATA_FUNC"; an empty order gives
// "PONTO_CHAVE", the name of the key's unique index.
QString nomeIndice(const QString& tabela, const QString& ordem) {
    QString sufixo = ordem.isEmpty() ? QStringLiteral("CHAVE") : ordem;
    sufixo.replace(QLatin1Char(','), QLatin1Char('_'));
    return tabela.toUpper() + QLatin1Char('_') + sufixo.toUpper();
}

// Only text and memo fields of a case-insensitive order are wrapped by the engine's semCaixa; a
// name missing from the definition is quoted as it stands and never wrapped.
QString colunasIndice(const Motor& motor, const Tabela& def, const QStringList& campos, bool semCaixa) {
    QStringList partes;
    for (const QString& nome : campos) {
        const Campo* campo = def.campo(nome);
        const bool texto = campo && (campo->tipo == TipoCampo::Texto || campo->tipo == TipoCampo::Memo);
        partes << (semCaixa && texto ? motor.semCaixa(motor.citar(nome)) : motor.citar(nome));
    }
    return partes.join(QStringLiteral(", "));
}

// Null or invalid is empty for every type; text is empty when it has no characters; a date only
// when it is a QDate that is invalid, so a date given as text is not checked; numbers and flags,
// zero included, are never empty.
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
        // A key without a leading colon gets one, so callers may pass "id" or ":id".
        const QString nome = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        QVariant valor = it.value();
        // Dates, date-times and booleans are bound in the stored form, so a parameter compared
        // with a stored column matches.
        if (valor.metaType().id() == QMetaType::QDate)
            valor = valor.toDate().toString(formatoData);
        else if (valor.metaType().id() == QMetaType::QDateTime)
            valor = valor.toDateTime().toString(formatoDataHora);
        else if (valor.metaType().id() == QMetaType::Bool)
            valor = valor.toBool() ? 1 : 0;
        query.bindValue(nome, valor);
    }
}

} // namespace

Resultado<std::shared_ptr<Banco>> Banco::abrir(const QString& pasta, Lugar lugar, Abertura abertura) {
    using R = Resultado<std::shared_ptr<Banco>>;
    // The folder must exist in every mode; only the wording of the failure depends on the opening
    // mode.
    if (!QDir(pasta).exists())
        return R::falha(abertura == Abertura::Existente
                            ? QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(pasta))
                            : QStringLiteral("Pasta de dados não encontrada: %1").arg(QDir::toNativeSeparators(pasta)));
    ConfiguracaoBase base;
    // An empty schema means an SQLite file in the folder; otherwise the server connection is the
    // one esquemaDe filled into base.
    const QString esquema = esquemaDe(pasta, lugar, &base);
    auto motor = esquema.isEmpty() ? motorSqlite(pasta) : motorPostgresql(base, esquema);
    const QString driver = esquema.isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return R::falha(QStringLiteral("o suporte ao banco de dados %1 não está instalado").arg(driver));
    // A static atomic counter gives each connection a distinct Qt name, "cronvel-0", "cronvel-1"
    // and so on, even when databases are opened from several threads.
    static QAtomicInteger<int> sequencia = 0;
    const QString conexao = QStringLiteral("cronvel-%1").arg(sequencia.fetchAndAddRelaxed(1));
    // The reference is taken before the pointer is moved into the Banco, which then owns the
    // engine for as long as the reference is used.
    Motor& doBanco = *motor;
    // The Banco exists before the connection is added, so a failed opening that drops it still
    // runs the destructor that removes the connection name.
    std::shared_ptr<Banco> banco(new Banco(QDir(pasta).absolutePath(), lugar, conexao, std::move(motor)));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, conexao);
    if (Status s = doBanco.abrir(db, abertura); !s)
        return R::falha(s.erro());
    return banco;
}

bool Banco::guardadoEmArquivo(const QString& pasta, Lugar lugar) {
    ConfiguracaoBase base;
    // True when the data lives in a file of the folder, that is, when no server schema is
    // configured.
    return esquemaDe(pasta, lugar, &base).isEmpty();
}

Status excluirBanco(const QString& pasta, Lugar lugar) {
    ConfiguracaoBase base;
    const QString esquema = esquemaDe(pasta, lugar, &base);
    if (!esquema.isEmpty())
        return excluirEsquemaNoServidor(base, esquema);
    QFile arquivo(QDir(pasta).filePath(QString::fromLatin1(Banco::nomeArquivo)));
    // A file that does not exist counts as already removed.
    if (arquivo.exists() && !arquivo.remove())
        return Status::falha(QStringLiteral("Não foi possível excluir %1 (%2).")
                                 .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
    return {};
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
        // A folder without a lock that was changed within the last hour (3600 seconds) is left
        // alone; one changed ten minutes ago is skipped, one changed two hours ago goes on to the
        // lock test.
        if (!lock.exists() && QFileInfo(pasta).lastModified().secsTo(QDateTime::currentDateTime()) < 3600)
            continue;
        QLockFile trava(lock.filePath());
        // A stale time of zero keeps a lock from being taken over for its age alone, so a
        // long-running run keeps its folder.
        trava.setStaleLockTime(0);
        // The lock is released before the removal because its file sits inside the folder being
        // removed.
        if (trava.tryLock(0)) {
            trava.unlock();
            QDir(pasta).removeRecursively();
        }
    }
}

/// A run's work folder, its lock and its database; the folder is removed once the database is closed.
struct Trabalho {
    QString pasta;
    // Held for the whole run; it is what removerTrabalhosAbandonados of other runs fails to take.
    std::unique_ptr<QLockFile> trava;
    std::shared_ptr<Banco> banco;

    // The order matters: the database is closed first so its files are released, then the lock is
    // freed, then the folder goes.
    ~Trabalho() {
        banco.reset();
        trava.reset();
        QDir(pasta).removeRecursively();
    }
};

} // namespace

Resultado<std::shared_ptr<Banco>> Banco::abrirTrabalho(const QString& pastaTemp) {
    using R = Resultado<std::shared_ptr<Banco>>;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pastaTemp))
        return R::falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pastaTemp)));
    // Leftovers of ended runs are cleared before this run adds its own folder.
    removerTrabalhosAbandonados(pastaTemp);
    auto trabalho = std::make_shared<Trabalho>();
    // Candidates are "trabalho-<pid>-0", "-1" and so on; mkdir fails when another process made the
    // same name first, and the search gives up once a candidate with n above 1000 fails.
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
    // Taken without waiting: if it fails, returning drops trabalho, whose destructor removes the
    // folder.
    if (!trabalho->trava->tryLock(0))
        return R::falha(QStringLiteral("Não foi possível reservar a pasta de trabalho %1.")
                            .arg(QDir::toNativeSeparators(trabalho->pasta)));
    // Any failure from here on also destroys trabalho and so removes the folder.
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

Banco::Banco(QString pasta, Lugar lugar, QString conexao, std::unique_ptr<Motor> motor)
    : m_pasta(std::move(pasta)), m_lugar(lugar), m_conexao(std::move(conexao)), m_motor(std::move(motor)) {}

Banco::~Banco() {
    {
        // The handle lives in its own scope because removeDatabase must not run while a
        // QSqlDatabase copy of the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        if (db.isOpen()) {
            // A guard still open at destruction has its transaction rolled back before the
            // connection closes.
            if (m_profundidade > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_conexao);
}

QString Banco::arquivo() const { return QDir(m_pasta).filePath(QString::fromLatin1(nomeArquivo)); }

QSqlDatabase Banco::conexao() const {
    // Batched rows not yet sent are written before anyone gets the connection, so every read and
    // statement sees them; the const_cast lets const readers trigger that write.
    if (!m_lotes.isEmpty())
        const_cast<Banco*>(this)->descarregarLotes();
    return QSqlDatabase::database(m_conexao, false);
}

void Banco::descarregarLotes() {
    for (InsercaoLote* lote : std::as_const(m_lotes)) {
        if (lote->m_pendentes.isEmpty())
            continue;
        const Gravacao g = lote->descarregar();
        // Inside a transaction a failed flush marks it so it cannot commit, keeping the first
        // error's text; outside one the result is dropped.
        if (!g.ok() && m_profundidade > 0) {
            m_transacaoFalhou = true;
            if (m_erroTransacao.isEmpty())
                m_erroTransacao = g.mensagem.isEmpty() ? g.campo : g.mensagem;
        }
    }
}

void Banco::registrarLote(InsercaoLote* lote, bool aberto) {
    // Only registered batches are flushed by conexao(); each InsercaoLote unregisters itself on
    // destruction.
    if (aberto)
        m_lotes.append(lote);
    else
        m_lotes.removeAll(lote);
}

TipoMotor Banco::motor() const { return m_motor->tipo(); }

QString Banco::descricao() const { return m_motor->descricao(); }

QString Banco::citar(const QString& nome) const { return m_motor->citar(nome); }

QString Banco::semCaixa(const QString& expressao) const { return m_motor->semCaixa(expressao); }

const Tabela* Banco::definicao(const QString& nome) const {
    // Tables created or renamed through this Banco are found first; any other name falls back to
    // the fixed catalogue of this place.
    auto it = m_definicoes.constFind(chaveNome(nome));
    if (it != m_definicoes.constEnd())
        return &it.value();
    return tabela(nome, m_lugar);
}

bool Banco::existeTabela(const QString& nome) const {
    // Case-insensitive, so the engine's own spelling of the name does not matter.
    return tabelas().contains(nome, Qt::CaseInsensitive);
}

QStringList Banco::tabelas() const {
    // The catalogue's spelling where the engine gives names back in its own case.
    QStringList nomes;
    for (const QString& nome : m_motor->tabelas(conexao())) {
        const Tabela* def = definicao(nome);
        nomes << (def ? def->nome : nome);
    }
    return nomes;
}

QStringList Banco::colunas(const QString& nome) const {
    const Tabela* def = definicao(nome);
    QStringList nomes;
    for (const QString& coluna : m_motor->colunas(conexao(), nome)) {
        // The engine's row identity is not a field and is left out of the list.
        if (coluna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            continue;
        const Campo* campo = def ? def->campo(coluna) : nullptr;
        nomes << (campo ? campo->nome : coluna);
    }
    return nomes;
}

QStringList Banco::indices(const QString& nome) const {
    const auto nomes = m_motor->indices(conexao(), nome);
    QStringList maiusculos; // as nomeIndice writes them, whatever case the engine keeps
    // A failed listing gives an empty list rather than an error.
    for (const QString& indice : nomes.ok() ? nomes.valor() : QStringList())
        maiusculos << indice.toUpper();
    return maiusculos;
}

Status Banco::criarTabela(const Tabela& def) {
    // A definition with no fields is refused before anything is touched.
    if (def.campos.isEmpty())
        return Status::falha(QStringLiteral("Tabela %1 sem campos.").arg(def.nome));
    // Drop and create run in one transaction; an early return destroys the guard, which rolls both
    // back.
    Transacao transacao(*this);
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(citar(def.nome))))
        return Status::falha(q.lastError().text());
    QStringList colunas;
    // The engine's own columns, such as a row identity, come before the catalogue fields.
    if (const QString proprias = m_motor->colunasProprias(); !proprias.isEmpty())
        colunas << proprias;
    for (const Campo& campo : def.campos)
        colunas << citar(campo.nome) + QLatin1Char(' ') + m_motor->tipoSql(campo) +
                       (campo.obrigatorio ? QStringLiteral(" NOT NULL") : QString());
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(citar(def.nome), colunas.join(QStringLiteral(", ")))))
        return Status::falha(q.lastError().text());
    if (Status s = criarIndices(def); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    // The definition is remembered only once the transaction has committed.
    m_definicoes.insert(chaveNome(def.nome), def);
    return {};
}

Status Banco::completarColunas(const Tabela& def) {
    const QStringList existentes = m_motor->colunas(conexao(), def.nome);
    QSqlQuery q(conexao());
    // A table made elsewhere without the engine's row identity gets it, numbering the rows it holds.
    const QString proprias = m_motor->colunasProprias();
    if (!proprias.isEmpty() && !existentes.contains(QStringLiteral("rowid"), Qt::CaseInsensitive) &&
        !q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(citar(def.nome), proprias)))
        return Status::falha(q.lastError().text());
    for (const Campo& campo : def.campos) {
        if (existentes.contains(campo.nome, Qt::CaseInsensitive))
            continue;
        // Rows already stored have no value for a new field, so it cannot be NOT NULL there.
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(citar(def.nome), citar(campo.nome), m_motor->tipoSql(campo))))
            return Status::falha(q.lastError().text());
    }
    return {};
}

Status Banco::criarIndices(const Tabela& def) {
    QSqlQuery q(conexao());
    // The key gets the unique index named TABLE_CHAVE; its columns always keep their case.
    if (!def.chave.isEmpty()) {
        const QString sql = QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citar(nomeIndice(def.nome, {})), citar(def.nome),
                                     colunasIndice(*m_motor, def, def.chave, false));
        if (!q.exec(sql))
            return Status::falha(q.lastError().text());
    }
    for (const Ordem& ordem : def.ordens) {
        const QString colunas = colunasIndice(*m_motor, def, ordem.campos, ordem.semCaixa);
        const QString simples = nomeIndice(def.nome, ordem.nome);
        if (ordem.unica) {
            // Checked before the unique index is made, because creating it over repeated values
            // would fail and stop the table from opening.
            const auto repetidos = valoresRepetidos(def.nome, ordem.campos);
            if (!repetidos)
                return Status::falha(repetidos.erro());
            if (!repetidos.valor()) {
                // The plain index an older catalogue made for this order gives way to the unique one.
                const QString unica = simples + QStringLiteral("_UNICA");
                // The unique index carries the "_UNICA" suffix, so it and the plain index of the
                // same order can both exist during the switch.
                if (!q.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citar(unica), citar(def.nome), colunas)) ||
                    !q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(citar(simples))))
                    return Status::falha(q.lastError().text());
                continue;
            }
            // A table that already holds repeated values keeps opening with a plain index, so that
            // the rows can still be found and corrected; the unique index comes once they are.
        }
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(citar(simples), citar(def.nome), colunas);
        if (!q.exec(sql))
            return Status::falha(q.lastError().text());
    }
    return excluirIndicesAntigos(def);
}

Status Banco::excluirIndicesAntigos(const Tabela& def) {
    // An order an older catalogue had and this one no longer has would only slow every write down.
    QSet<QString> catalogados{nomeIndice(def.nome, {})};
    for (const Ordem& ordem : def.ordens) {
        catalogados << nomeIndice(def.nome, ordem.nome);
        catalogados << nomeIndice(def.nome, ordem.nome) + QStringLiteral("_UNICA");
    }
    const auto existentes = m_motor->indices(conexao(), def.nome);
    if (!existentes)
        return Status::falha(existentes.erro());
    QSqlQuery q(conexao());
    for (const QString& indice : existentes.valor())
        if (!catalogados.contains(indice.toUpper()) &&
            !q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(citar(indice))))
            return Status::falha(q.lastError().text());
    return {};
}

// Rows with a null in any of the fields are left out, as null values may repeat in a unique index;
// the answer is true as soon as one group of equal values has more than one row.
Resultado<bool> Banco::valoresRepetidos(const QString& tabela, const QStringList& campos) const {
    QStringList colunas, presentes;
    for (const QString& campo : campos) {
        colunas << citar(campo);
        presentes << citar(campo) + QStringLiteral(" IS NOT NULL");
    }
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING COUNT(*) > 1 LIMIT 1")
                    .arg(citar(tabela), presentes.join(QStringLiteral(" AND ")), colunas.join(QStringLiteral(", ")))))
        return Resultado<bool>::falha(q.lastError().text());
    // LIMIT 1 means one repeated group is enough to decide.
    return q.next();
}

Status Banco::completarCatalogo() {
    for (const Tabela& def : tabelasDe(m_lugar)) {
        // Each catalogue table of this place is either extended, when it exists, or created; the
        // first failure stops the pass, prefixed with the table's name.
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
    // Refused while any cursor on the table is registered as open.
    if (cursoresAbertos(de) > 0)
        return Status::falha(QStringLiteral("Tabela %1 em uso.").arg(de));
    QSqlQuery q(conexao());
    if (!q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(citar(de), citar(para))))
        return Status::falha(q.lastError().text());
    // definicao may find the definition in the catalogue under the old name; its copy is kept
    // under the new name so later lookups by the new name find it.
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
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(citar(nome))))
        return Status::falha(q.lastError().text());
    m_definicoes.remove(chaveNome(nome));
    return {};
}

Status Banco::reindexar(const QString& nome) {
    if (cursoresAbertos(nome) > 0)
        return Status::falha(QStringLiteral("Tabela %1 em uso.").arg(nome));
    const Tabela* def = definicao(nome);
    // The table needs both a definition and a real table; either one alone is reported as not
    // found.
    if (!def || !existeTabela(nome))
        return Status::falha(QStringLiteral("Tabela %1 não encontrada.").arg(nome));
    Transacao transacao(*this);
    const auto indices = m_motor->indices(conexao(), def->nome);
    if (!indices)
        return Status::falha(indices.erro());
    QSqlQuery q(conexao());
    // Every index the engine lists for the table is dropped and then recreated from the
    // definition, all in one transaction.
    for (const QString& indice : indices.valor())
        if (!q.exec(QStringLiteral("DROP INDEX %1").arg(citar(indice))))
            return Status::falha(q.lastError().text());
    if (Status s = criarIndices(*def); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

Status Banco::compactar() {
    // Refused while any table has an open cursor or while a transaction is open.
    if (cursoresAbertos() > 0)
        return Status::falha(QStringLiteral("Existem tabelas abertas; feche-as antes de compactar."));
    if (m_profundidade > 0)
        return Status::falha(QStringLiteral("Não é possível compactar durante uma gravação em lote."));
    return m_motor->compactar(conexao());
}

Status Banco::verificar(Verificacao verificacao) const {
    bool ocupado = false;
    // The engine's busy flag is not passed on; only its status is returned.
    return m_motor->verificar(conexao(), verificacao, ocupado);
}

QVariant Banco::paraBanco(const Campo& campo, const QVariant& valor) {
    // Null or invalid becomes SQL null for every type.
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    switch (campo.tipo) {
    case TipoCampo::Texto: {
        QString texto = valor.toString();
        // Text longer than a positive width is cut: with width 5, "ABCDEFG" is stored as "ABCDE";
        // a width of zero or less keeps the whole text.
        if (campo.largura > 0 && texto.size() > campo.largura)
            texto.truncate(campo.largura);
        return texto;
    }
    case TipoCampo::Memo:
        return valor.toString();
    case TipoCampo::Data:
        if (valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime) {
            const QDate data = valor.toDate();
            // An invalid date becomes null rather than an empty string.
            return data.isValid() ? QVariant(data.toString(formatoData)) : QVariant();
        }
        // A date given as text is stored as that text unchecked; an empty text becomes null.
        return valor.toString().isEmpty() ? QVariant() : QVariant(valor.toString());
    case TipoCampo::DataHora:
        if (valor.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dh = valor.toDateTime();
            return dh.isValid() ? QVariant(dh.toString(formatoDataHora)) : QVariant();
        }
        return valor.toString().isEmpty() ? QVariant() : QVariant(valor.toString());
    case TipoCampo::Flag:
        // Flags are stored as 1 or 0 so they compare the same on both engines.
        return valor.toBool() ? 1 : 0;
    case TipoCampo::InteiroCurto:
    case TipoCampo::Inteiro:
        return valor.toInt();
    case TipoCampo::Numero:
        return valor.toDouble();
    }
    // A type not handled above passes the value through unchanged.
    return valor;
}

namespace {

/// A stored date "YYYY-MM-DD" read without the general date parser, which costs more than the rest of a
/// large read; any other text goes through the parser and so still gives its invalid date.
QDate dataGravada(const QString& texto) {
    // Characters other than digits give values outside 0 to 9, which the check below rejects.
    const auto digito = [&texto](int i) { return texto.at(i).unicode() - '0'; };
    const bool forma = texto.size() == 10 && texto.at(4) == QLatin1Char('-') && texto.at(7) == QLatin1Char('-');
    if (forma) {
        bool digitos = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            digitos = digitos && digito(i) >= 0 && digito(i) <= 9;
        // The values are not range-checked here: a month of 13 still gives an invalid QDate, as
        // the parser would.
        if (digitos)
            return QDate(digito(0) * 1000 + digito(1) * 100 + digito(2) * 10 + digito(3), digito(5) * 10 + digito(6),
                         digito(8) * 10 + digito(9));
    }
    // Text not of the fixed form, an empty string included, is parsed and yields an invalid date
    // when it does not fit.
    return QDate::fromString(texto, formatoData);
}

} // namespace

QVariant Banco::doBanco(const Campo& campo, const QVariant& valor) {
    switch (campo.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        // A null text reads as an empty string, so callers never see a null text.
        return valor.isNull() ? QString() : valor.toString();
    case TipoCampo::Data:
        if (valor.metaType().id() == QMetaType::QDate)
            return valor;
        return valor.isNull() ? QDate() : dataGravada(valor.toString());
    case TipoCampo::DataHora:
        if (valor.metaType().id() == QMetaType::QDateTime)
            return valor;
        return valor.isNull() ? QDateTime() : QDateTime::fromString(valor.toString(), formatoDataHora);
    case TipoCampo::Flag:
        // A null reads as 0 and so as false.
        return valor.toInt() != 0;
    case TipoCampo::InteiroCurto:
    case TipoCampo::Inteiro:
        // Null integers and numbers stay null rather than becoming zero.
        return valor.isNull() ? QVariant() : QVariant(valor.toInt());
    case TipoCampo::Numero:
        return valor.isNull() ? QVariant() : QVariant(valor.toDouble());
    }
    return valor;
}

Resultado<QList<Registro>> Banco::consulta(const QString& nome, const QString& sql,
                                           const QVariantMap& parametros) const {
    // The name only selects the definition used to convert columns; with no definition, every
    // value comes back as the driver gave it.
    const Tabela* def = definicao(nome);
    QSqlQuery q(conexao());
    // Forward-only: each row is read once, so the driver need not keep the earlier ones.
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
        const Campo* campo = def ? def->campo(nomeColuna) : nullptr;
        // The catalogue's spelling of the field, whatever case the engine gives names back in.
        colunas.append({campo ? campo->nome : nomeColuna, campo,
                        nomeColuna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0});
    }
    QList<Registro> linhas;
    while (q.next()) {
        Registro linha;
        for (int i = 0; i < colunas.size(); ++i) {
            const Coluna& c = colunas.at(i);
            // The rowid column becomes the record's identity instead of a field.
            if (c.rowid)
                linha.definirRowid(q.value(i).toLongLong());
            else
                linha.define(c.nome, c.campo ? doBanco(*c.campo, q.value(i)) : q.value(i));
        }
        linhas.append(linha);
    }
    return linhas;
}

// Runs a caller's statement with named parameters; errors are mapped using the named table's
// definition.
Gravacao Banco::executa(const QString& nome, const QString& sql, const QVariantMap& parametros) {
    const Tabela* def = definicao(nome);
    QSqlQuery q(conexao());
    if (!q.prepare(sql))
        return gravacaoDoErro(q.lastError(), def);
    ligarParametros(q, parametros);
    return executarProtegido(q, def);
}

Gravacao Banco::executarProtegido(QSqlQuery& q, const Tabela* def) {
    // Only inside a transaction on an engine where a failed statement aborts the whole
    // transaction; there the savepoint lets a refused row undo just itself, so the transaction can
    // still commit.
    const bool protegido = m_profundidade > 0 && m_motor->falhaDesfazTransacao();
    QSqlQuery ponto(conexao());
    if (protegido && !ponto.exec(QStringLiteral("SAVEPOINT cronvel_linha")))
        return gravacaoDoErro(ponto.lastError(), def);
    if (!q.exec()) {
        const Gravacao g = gravacaoDoErro(q.lastError(), def);
        if (protegido)
            ponto.exec(QStringLiteral("ROLLBACK TO SAVEPOINT cronvel_linha"));
        return g;
    }
    Gravacao g;
    // Read before the savepoint is released, from the statement itself.
    g.linhas = q.numRowsAffected();
    if (protegido && !ponto.exec(QStringLiteral("RELEASE SAVEPOINT cronvel_linha")))
        return gravacaoDoErro(ponto.lastError(), def);
    return g;
}

Gravacao Banco::conferirObrigatorios(const Tabela& def, const Registro& linha) const {
    // The first required field that is empty is returned as CampoObrigatorio with its name; fields
    // after it are not checked.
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
    // Only fields the record holds are written, in catalogue order; the rest take the column's
    // default, and a record with none of them uses DEFAULT VALUES.
    for (const Campo& campo : def->campos) {
        if (!registro.contem(campo.nome))
            continue;
        colunas << citar(campo.nome);
        marcas << QStringLiteral("?");
        valores << paraBanco(campo, registro.valor(campo.nome));
    }
    QSqlQuery q(conexao());
    const QString sql = colunas.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(citar(def->nome))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(citar(def->nome), colunas.join(QLatin1Char(',')),
                                       marcas.join(QLatin1Char(',')));
    // The engine may add a clause that makes the insert return the new row's identity.
    if (!q.prepare(sql + m_motor->retornoDaInsercao()))
        return gravacaoDoErro(q.lastError(), def);
    for (const QVariant& v : std::as_const(valores))
        q.addBindValue(v);
    Gravacao g = executarProtegido(q, def);
    if (!g.ok())
        return g;
    // An insert writes one row whatever the driver reports.
    g.linhas = 1;
    // The identity of the new row: given back by the statement, or kept by the driver.
    g.rowid = q.isSelect() && q.next() ? q.value(0).toLongLong() : q.lastInsertId().toLongLong();
    return g;
}

Registro Banco::ler(const QString& nome, qint64 rowid) const {
    const auto linhas = consulta(nome, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = :id").arg(citar(nome)),
                                 {{QStringLiteral("id"), rowid}});
    // A failed query or a missing row gives an empty record.
    return linhas.ok() && !linhas.valor().isEmpty() ? linhas.valor().first() : Registro();
}

Gravacao Banco::editar(const QString& nome, qint64 rowid, const Registro& alteracoes) {
    return editarLinha(nome, rowid, alteracoes, nullptr);
}

Gravacao Banco::editar(const QString& nome, qint64 rowid, const Registro& alteracoes, const Registro& lido) {
    return editarLinha(nome, rowid, alteracoes, &lido);
}

QString Banco::mensagemAlteradoEmOutraEstacao() {
    return QStringLiteral("O registro foi alterado em outra estação. Recarregue e tente novamente.");
}

Gravacao Banco::editarLinha(const QString& nome, qint64 rowid, const Registro& alteracoes, const Registro* lido) {
    const Tabela* def = definicao(nome);
    if (!def)
        return Gravacao::falha(QStringLiteral("Tabela %1 não catalogada.").arg(nome));
    // The stored row is read and the changes laid over it, so required fields are checked on what
    // the row will hold, not only on what was changed.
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
        atribuicoes << citar(campo.nome) + QStringLiteral(" = ?");
        valores << paraBanco(campo, alteracoes.valor(campo.nome));
    }
    // Nothing to change returns success without touching the database.
    if (atribuicoes.isEmpty())
        return {};
    // The row is written only while it still holds what was read: one statement, so that no other
    // writer can slip in between the check and the change.
    QStringList condicoes{QStringLiteral("rowid = ?")};
    QVariantList valoresCondicao{rowid};
    for (const Campo& campo : def->campos) {
        if (!lido || !lido->contem(campo.nome))
            continue;
        const QString coluna = citar(campo.nome);
        // A stored null reads as an empty text or an unset flag; it compares as what was read (and an
        // empty text is bound as a null by the drivers, hence both sides).
        if (campo.tipo == TipoCampo::Texto || campo.tipo == TipoCampo::Memo) {
            condicoes << QStringLiteral("COALESCE(%1, '') = COALESCE(?, '')").arg(coluna);
            // The read text is cut to the field's width, as paraBanco cuts what is stored, so a
            // read value longer than the field still matches.
            valoresCondicao << lido->texto(campo.nome).left(campo.largura > 0 ? campo.largura : -1);
        } else if (campo.tipo == TipoCampo::Flag) {
            condicoes << QStringLiteral("COALESCE(%1, 0) = ?").arg(coluna);
            valoresCondicao << (lido->flag(campo.nome) ? 1 : 0);
        } else {
            // Other types use the engine's null-safe equality, so a stored null matches a read
            // null.
            condicoes << coluna + m_motor->igualOuAmbosNulos() + QStringLiteral("?");
            valoresCondicao << paraBanco(campo, lido->valor(campo.nome));
        }
    }
    QSqlQuery q(conexao());
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(citar(def->nome), atribuicoes.join(QStringLiteral(", ")),
                            condicoes.join(QStringLiteral(" AND ")))))
        return gravacaoDoErro(q.lastError(), def);
    for (const QVariant& v : std::as_const(valores))
        q.addBindValue(v);
    for (const QVariant& v : std::as_const(valoresCondicao))
        q.addBindValue(v);
    Gravacao g = executarProtegido(q, def);
    // Zero rows with a read record means the row was deleted or changed; reading it again tells
    // which message to give. Without a read record, zero rows is still success.
    if (g.ok() && g.linhas == 0 && lido)
        return Gravacao::falha(ler(nome, rowid).vazio() ? QStringLiteral("Registro não encontrado em %1.").arg(nome)
                                                        : mensagemAlteradoEmOutraEstacao());
    g.rowid = g.ok() ? rowid : 0;
    return g;
}

Gravacao Banco::excluir(const QString& nome, qint64 rowid) {
    QSqlQuery q(conexao());
    // No definition is required: the name is quoted as given, and a rowid with no row gives
    // success with no rows affected.
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(citar(nome))))
        return gravacaoDoErro(q.lastError());
    q.addBindValue(rowid);
    return executarProtegido(q, definicao(nome));
}

Gravacao Banco::gravacaoDoErro(const QSqlError& erro, const Tabela* def) const {
    // The engine maps the error to a kind and, for a refusal, the comma-separated fields it names.
    Gravacao g = m_motor->gravacaoDoErro(erro);
    if (def && g.erro != ErroGravacao::Falha) {
        QStringList campos;
        // Each named field is given back in the catalogue's spelling; names not in the definition
        // are kept as the engine wrote them.
        for (const QString& nome : g.campo.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const Campo* campo = def->campo(nome);
            campos << (campo ? campo->nome : nome);
        }
        g.campo = campos.join(QLatin1Char(','));
    }
    return g;
}

QString Banco::mensagemDoErro(const QSqlError& erro) const { return m_motor->mensagemDoErro(erro); }

void Banco::registrarCursor(const QString& nome, int delta) {
    int& n = m_cursores[chaveNome(nome)];
    // Clamped at zero, so an extra close cannot leave a negative count that would hide a later
    // open.
    n = std::max(0, n + delta);
}

int Banco::cursoresAbertos(const QString& nome) const {
    // An empty name gives the total of open cursors over all tables.
    if (!nome.isEmpty())
        return m_cursores.value(chaveNome(nome));
    int total = 0;
    for (int n : m_cursores)
        total += n;
    return total;
}

bool Banco::iniciarTransacao() {
    // Only the outermost level starts a real transaction; the depth grows even when that start
    // fails, so every call pairs with one encerrarTransacao.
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
    // Inner levels only pass their own answer back; the outermost decides.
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

// Each guard opens one level; it must be confirmed or undone exactly once, which m_encerrada
// enforces.
Transacao::Transacao(Banco& banco) : m_banco(banco) { m_iniciada = m_banco.iniciarTransacao(); }

Transacao::~Transacao() {
    // A guard left without confirming rolls its level back, so an early return undoes the work.
    if (!m_encerrada)
        desfazer();
}

bool Transacao::confirmar() {
    if (m_encerrada)
        return false;
    m_encerrada = true;
    // A guard whose begin failed still closes its level, so the next guard starts a transaction of its own.
    const bool confirmada = m_banco.encerrarTransacao(m_iniciada);
    // Success needs both a start that worked and a real commit at the outermost level.
    return m_iniciada && confirmada;
}

QString Transacao::erro() const {
    if (!m_banco.m_erroTransacao.isEmpty())
        return m_banco.m_erroTransacao;
    // Used when a failure came from a level that left no message of its own.
    return QStringLiteral("a gravação foi desfeita por uma falha anterior");
}

void Transacao::desfazer() {
    if (m_encerrada)
        return;
    m_encerrada = true;
    m_banco.encerrarTransacao(false);
}

namespace {
/// "(?,?),(?,?),...": the values of `quantas` rows of one multi-row INSERT.
QString repetidas(const QString& linha, qsizetype quantas) {
    // repetidas("(?,?)", 3) gives "(?,?),(?,?),(?,?)"; zero gives an empty string.
    QStringList linhas;
    for (qsizetype i = 0; i < quantas; ++i)
        linhas << linha;
    return linhas.join(QLatin1Char(','));
}
} // namespace

namespace {
/// Whether `b` would be written exactly as `a`: the same type, the same value, and both null or neither
/// (an empty text is not a null one).
bool mesmoValor(const QVariant& a, const QVariant& b) {
    // Types are compared first because QVariant's == can call values of different types equal,
    // such as 1 and 1.0.
    if (a.typeId() != b.typeId() || a != b)
        return false;
    // A null and an empty QString are equal under == but bind differently, so their nullness must
    // match as well.
    if (a.typeId() == QMetaType::QString)
        return static_cast<const QString*>(a.constData())->isNull() == static_cast<const QString*>(b.constData())->isNull();
    return a.isNull() == b.isNull();
}
} // namespace

InsercaoLote::InsercaoLote(Banco& banco, const QString& tabela, const QStringList& campos,
                           const QList<ValorFixo>& fixos)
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
        // The fields are kept in the order given, which is the order inserir expects its values
        // in.
        m_campos << *campo;
        colunas << banco.citar(campo->nome);
        marcas << QStringLiteral("?");
    }
    // A value every row shares goes into the statement as a literal, quoted by the engine's driver.
    const QSqlDriver* driver = banco.conexao().driver();
    for (const ValorFixo& fixo : fixos) {
        const Campo* campo = def->campo(fixo.campo);
        if (!campo) {
            m_preparacao = Status::falha(QStringLiteral("Campo %1 não existe em %2.").arg(fixo.campo, tabela));
            return;
        }
        if (campo->obrigatorio && vazioParaObrigatorio(*campo, fixo.valor)) {
            m_preparacao = Status::falha(QStringLiteral("Campo %1 obrigatório em %2.").arg(fixo.campo, tabela));
            return;
        }
        // A fixed value is checked and converted like any row value; a null is given a text type
        // so the driver writes it as NULL.
        const QVariant valor = Banco::paraBanco(*campo, fixo.valor);
        QSqlField literal(campo->nome, valor.isValid() ? valor.metaType() : QMetaType(QMetaType::QString));
        literal.setValue(valor);
        colunas << banco.citar(campo->nome);
        marcas << driver->formatValue(literal);
    }
    m_sqlInicio = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(banco.citar(def->nome), colunas.join(QLatin1Char(',')));
    m_sqlLinha = QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    m_tabela = def->nome;
    // A table with a key or a unique order can refuse a row for a repeated value; only such tables
    // need a savepoint per row.
    m_protegida = !def->chave.isEmpty() || std::any_of(def->ordens.cbegin(), def->ordens.cend(),
                                                       [](const Ordem& ordem) { return ordem.unica; });
    // A failure here is kept in m_preparacao, and every later inserir returns it.
    if (!m_query->prepare(m_sqlInicio + m_sqlLinha)) {
        m_preparacao = Status::falha(m_query->lastError().text());
        return;
    }
    // The engine may supply a faster native statement; when it gives none, m_query is used.
    m_nativa = banco.m_motor->prepararInsercao(banco.conexao(), m_sqlInicio + m_sqlLinha);
    // A server answers every statement over the network: rows that cannot be refused one by one (no
    // key; required fields checked here) go several to a statement, within the engine's limit of values.
    if (banco.m_motor->falhaDesfazTransacao() && !m_protegida && !m_campos.isEmpty()) {
        // With 12 fields, 30000 / 12 = 2500 is capped to 500 rows; with 100 fields, 300 rows; at
        // least one row whatever the width, so no statement exceeds 30000 values beyond a single
        // row.
        m_porLote = std::max(1, std::min(500, 30000 / int(m_campos.size())));
        // Taken by name rather than through conexao(), which would flush the batches.
        m_queryLote = std::make_unique<QSqlQuery>(QSqlDatabase::database(banco.m_conexao, false));
        // A multi-row statement that cannot be prepared turns batching off.
        if (!m_queryLote->prepare(m_sqlInicio + repetidas(m_sqlLinha, m_porLote)))
            m_porLote = 1;
    }
    // Registered only after a successful preparation, so conexao() flushes only working batches.
    m_banco.registrarLote(this, true);
}

InsercaoLote::~InsercaoLote() {
    // Flushes every batch of the database, this one's remaining rows included, before leaving the
    // list.
    m_banco.descarregarLotes();
    m_banco.registrarLote(this, false);
}

Gravacao InsercaoLote::descarregar() {
    // Pending values only build up when batching, which needs at least one field, so the divisor
    // is never zero here.
    const qsizetype linhas = m_pendentes.size() / m_campos.size();
    QVariantList valores;
    // The pending values are taken before writing, so a failed flush is not retried with them.
    valores.swap(m_pendentes);
    if (linhas == 0)
        return {};
    QSqlQuery parcial(QSqlDatabase::database(m_banco.m_conexao, false));
    QSqlQuery* q = m_queryLote.get();
    // A full batch uses the prepared statement; a shorter one, such as 120 rows left of a 500-row
    // batch, gets a statement of its own size.
    if (linhas != m_porLote) {
        if (!parcial.prepare(m_sqlInicio + repetidas(m_sqlLinha, linhas)))
            return m_banco.gravacaoDoErro(parcial.lastError(), m_banco.definicao(m_tabela));
        q = &parcial;
    }
    for (qsizetype i = 0; i < valores.size(); ++i)
        q->bindValue(int(i), valores.at(i));
    if (!q->exec())
        return m_banco.gravacaoDoErro(q->lastError(), m_banco.definicao(m_tabela));
    Gravacao g;
    g.linhas = int(linhas);
    return g;
}

Gravacao InsercaoLote::inserir(const QVariantList& valores) {
    if (!m_preparacao)
        return Gravacao::falha(m_preparacao.erro());
    // The values must match the fields one to one, in the order given to the constructor.
    if (valores.size() != m_campos.size())
        return Gravacao::falha(QStringLiteral("Quantidade de valores diferente da de campos."));
    for (int i = 0; i < m_campos.size(); ++i) {
        const Campo& campo = m_campos.at(i);
        if (campo.obrigatorio && vazioParaObrigatorio(campo, valores.at(i)))
            return {ErroGravacao::CampoObrigatorio, campo.nome, {}, 0, 0};
    }
    converter(valores);
    // Rows are only batched inside a transaction, where a failure stops the commit anyway; outside
    // one each row goes on its own.
    if (m_porLote > 1 && m_banco.m_profundidade > 0) {
        m_ligados.clear(); // a row sent one by one later binds every value again
        m_pendentes.append(m_convertidos);
        // Until the batch is full a row is reported as written though not yet sent; its errors
        // appear when the batch is flushed.
        if (m_pendentes.size() < qsizetype(m_porLote) * m_campos.size()) {
            Gravacao g;
            g.linhas = 1;
            return g;
        }
        Gravacao g = descarregar();
        if (g.ok()) {
            g.linhas = 1;
        } else {
            // The server has given up the whole transaction with this batch: it cannot commit now.
            m_banco.m_transacaoFalhou = true;
            if (m_banco.m_erroTransacao.isEmpty())
                m_banco.m_erroTransacao = g.mensagem.isEmpty() ? g.campo : g.mensagem;
        }
        return g;
    }
    // A prepared statement keeps its bound values between executions; binding only what changed since
    // the last row saves most of the cost of wide rows whose fields repeat (zero bands, the same number).
    m_ligados.resize(m_campos.size());
    for (int i = 0; i < m_campos.size(); ++i) {
        const QVariant& valor = m_convertidos.at(i);
        // A bound position is skipped when converter found the value unchanged from the last row,
        // or when its converted value matches what is bound.
        if (m_ligados[i] && (!m_mudados[size_t(i)] || mesmoValor(*m_ligados[i], valor)))
            continue;
        if (m_nativa)
            m_nativa->ligar(i, valor);
        else
            m_query->bindValue(i, valor);
        m_ligados[i] = valor;
    }
    if (m_nativa) {
        QSqlError erro;
        // The native statement reports its error through erro, mapped like any other.
        if (!m_nativa->executar(erro))
            return m_banco.gravacaoDoErro(erro, m_banco.definicao(m_tabela));
        Gravacao g;
        g.linhas = 1;
        return g;
    }
    // A table without a key cannot refuse a row with its required fields filled: no savepoint needed.
    if (m_protegida)
        return m_banco.executarProtegido(*m_query, m_banco.definicao(m_tabela));
    if (!m_query->exec())
        return m_banco.gravacaoDoErro(m_query->lastError(), m_banco.definicao(m_tabela));
    Gravacao g;
    g.linhas = 1;
    return g;
}

void InsercaoLote::converter(const QVariantList& valores) {
    // A new value count (the first row included) resets the caches and marks every position as
    // changed.
    if (m_recebidos.size() != valores.size()) {
        m_recebidos = QVariantList(valores.size());
        m_convertidos = QVariantList(valores.size());
        m_mudados.assign(size_t(valores.size()), true);
    }
    for (int i = 0; i < m_campos.size(); ++i) {
        const QVariant& valor = valores.at(i);
        QVariant& recebido = m_recebidos[i];
        // Rows of a batch repeat most of their values (the same day, the same employee): a value equal
        // to the last row's keeps its conversion, and its binding.
        // Date-times are left out: two of them may be equal instants written differently.
        m_mudados[size_t(i)] =
            !recebido.isValid() || valor.typeId() == QMetaType::QDateTime || !mesmoValor(recebido, valor);
        if (!m_mudados[size_t(i)])
            continue;
        // The raw value is kept for the next row's comparison, its conversion beside it.
        recebido = valor;
        m_convertidos[i] = Banco::paraBanco(m_campos.at(i), valor);
    }
}

} // namespace cronvel::storage
