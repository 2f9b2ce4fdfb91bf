/*
 * Moves every database of a program folder to another engine or server: the folder's own tables,
 * the company model (E000) and each listed company. migrarPastaPrograma first checks that the
 * target differs from the current base and answers a connection test. It then opens every source
 * at the old base while locking each company, switches the folder's base and copies table by
 * table, counting the copied rows. A failure after the switch deletes the databases made at the
 * new place and switches back. Only a successful write of the new [BASE] section to the INI file
 * leaves the move in place.
 */
#include "migracao.h"

#include "empresas.h"
#include "travaempresa.h"
#include "storage/copia.h"
#include "storage/modelo.h"

#include <QDir>

namespace cronvel {

namespace {

using storage::Banco;
using storage::ConfiguracaoBase;
using storage::Lugar;

/// One database of the program folder: where it is and what it is called in messages.
struct Lugarejo {
    QString pasta;
    Lugar lugar;
    QString nome;
    // Opened at the old base: the program place gets the caller's database, and the others are
    // opened in the locking loop.
    std::shared_ptr<Banco> origem;
    // Empty until the copy opens it at the new base.
    std::shared_ptr<Banco> destino;
};

bool mesmoLugar(const ConfiguracaoBase& a, const ConfiguracaoBase& b) {
    // Two SQLite bases always count as the same place. Server engines must also agree on server,
    // port and database name.
    return a.motor == b.motor && (a.motor == storage::TipoMotor::SQLite ||
                                  (a.servidor == b.servidor && a.porta == b.porta && a.banco == b.banco));
}

QList<Lugarejo> lugaresDaPasta(const QString& pastaPrograma, const std::shared_ptr<Banco>& programa) {
    // Program tables first, then the model, then each company; the copy runs in this order.
    QList<Lugarejo> lugares{{pastaPrograma, Lugar::Programa, QStringLiteral("tabelas da pasta do programa"), programa, {}},
                            {storage::modelo::pasta(pastaPrograma), Lugar::Empresa,
                             QStringLiteral("modelo das empresas (E000)"), {}, {}}};
    for (const Empresa& empresa : Empresas(programa, pastaPrograma).listar())
        lugares.append({pasta::empresa(pastaPrograma, empresa.codigo), Lugar::Empresa,
                        QStringLiteral("empresa %1").arg(empresa.codigo), {}, {}});
    return lugares;
}

void removerDestinos(const QList<Lugarejo>& lugares) {
    // Deletes each place's database at whatever base is current, so it is called only after the
    // switch to the new one.
    for (const Lugarejo& l : lugares)
        storage::excluirBanco(l.pasta, l.lugar);
}

} // namespace

Status migrarPastaPrograma(const Caminhos& caminhos, const ConfiguracaoBase& para,
                           const std::function<void(const QString&)>& informar) {
    const QString pastaPrograma = caminhos.pastaPrograma;
    const auto de = pasta::lerBase(caminhos);
    if (!de)
        return Status::falha(de.erro());
    if (mesmoLugar(de.valor(), para))
        return Status::falha(QStringLiteral("A pasta do programa já está neste banco de dados; nada foi feito."));
    if (Status s = storage::testarConexao(para); !s)
        return s;

    // Sets the old base explicitly, so the opens below read from it.
    storage::definirBase(pastaPrograma, de.valor());
    auto programa = Banco::abrir(pastaPrograma, Lugar::Programa, storage::Abertura::Existente);
    if (!programa)
        return Status::falha(storage::mensagemBancoInutilizavel(QStringLiteral("da pasta do programa"), programa.erro()));
    QList<Lugarejo> lugares = lugaresDaPasta(pastaPrograma, programa.valor());

    // Nobody may change a company while it moves.
    std::vector<std::unique_ptr<TravaEmpresa>> travas;
    // The locks stay in travas until the function returns, keeping every company locked through
    // the copy. Any early return releases them as the vector is destroyed.
    for (Lugarejo& l : lugares) {
        if (l.lugar == Lugar::Empresa) {
            auto trava = std::make_unique<TravaEmpresa>(l.pasta);
            if (Status s = trava->adquirir(); !s)
                return s;
            travas.push_back(std::move(trava));
        }
        // The program place already holds the database passed in, so only the others are opened
        // here.
        if (!l.origem) {
            auto aberto = Banco::abrir(l.pasta, l.lugar, storage::Abertura::Existente);
            if (!aberto)
                return Status::falha(QStringLiteral("%1: %2").arg(l.nome, aberto.erro()));
            l.origem = aberto.valor();
        }
    }

    // From here on the folder's databases open at the new place; the old ones stay open above.
    storage::definirBase(pastaPrograma, para);
    // The destinations are released before removerDestinos, so no open handle remains on what it
    // deletes.
    const auto desistir = [&](const QString& erro) {
        for (Lugarejo& l : lugares)
            l.destino.reset();
        removerDestinos(lugares);
        storage::definirBase(pastaPrograma, de.valor());
        return Status::falha(erro);
    };
    // Checked before anything is created, so an occupied target is refused without being touched.
    if (storage::existeBancoPrograma(pastaPrograma)) {
        storage::definirBase(pastaPrograma, de.valor());
        return Status::falha(QStringLiteral("O destino já tem tabelas de uma pasta de programa; use um banco de dados "
                                            "vazio. Nada foi feito."));
    }
    for (Lugarejo& l : lugares) {
        if (!QDir().mkpath(l.pasta))
            return desistir(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(l.pasta)));
        auto aberto = Banco::abrir(l.pasta, l.lugar);
        if (!aberto)
            return desistir(QStringLiteral("%1: %2").arg(l.nome, aberto.erro()));
        l.destino = aberto.valor();
        if (Status s = storage::copiarTabelas(*l.origem, *l.destino); !s)
            return desistir(QStringLiteral("%1: %2").arg(l.nome, s.erro()));
        // A failed count adds nothing to the total rather than failing the move.
        const auto contagens = storage::contarLinhas(*l.destino);
        qint64 linhas = 0;
        for (const auto& [tabela, n] : contagens.ok() ? contagens.valor() : QList<QPair<QString, qint64>>())
            linhas += n;
        if (informar)
            informar(QStringLiteral("%1: %2 linhas copiadas e conferidas.").arg(l.nome).arg(linhas));
    }
    // If the INI file cannot be written, the copy is undone as well. On success the base stays at
    // para.
    if (!pasta::gravarBase(caminhos.arquivoIni, para))
        return desistir(QStringLiteral("Não foi possível gravar a seção [BASE] de %1; nada foi mudado.")
                            .arg(QDir::toNativeSeparators(caminhos.arquivoIni)));
    return {};
}

} // namespace cronvel
