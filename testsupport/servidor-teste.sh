#!/bin/sh
# A throwaway PostgreSQL server for the second half of the suite: a cluster in a temporary folder,
# reached only through a Unix socket in that folder, stopped and removed at the end. Sourced by test.sh.

# Sets PGHOST, PGPORT and PGUSER for the tests and returns 0 when the server is up; says why and
# returns 1 when this machine cannot start one.
iniciar_servidor_teste() {
    binarios=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$binarios" ] || [ ! -x "$binarios/initdb" ]; then
        echo "PostgreSQL: o pacote postgresql não está instalado; a metade do teste no servidor foi pulada."
        return 1
    fi
    # The server refuses to run as root: as root it runs as the "postgres" user, otherwise as whoever we are.
    executor=""
    if [ "$(id -u)" = "0" ]; then
        if ! id postgres >/dev/null 2>&1; then
            echo "PostgreSQL: rodando como root sem o usuário postgres; a metade do teste no servidor foi pulada."
            return 1
        fi
        executor="runuser -u postgres --"
    fi
    SERVIDOR_TESTE=$(mktemp -d /tmp/cronvel-pg-XXXXXX)
    [ -n "$executor" ] && chown postgres "$SERVIDOR_TESTE"
    if ! $executor "$binarios/initdb" -D "$SERVIDOR_TESTE/dados" -U cronvel --auth=trust -E UTF8 --locale=C.UTF-8 \
            >"$SERVIDOR_TESTE/initdb.log" 2>&1; then
        echo "PostgreSQL: initdb falhou (veja abaixo); a metade do teste no servidor foi pulada."
        cat "$SERVIDOR_TESTE/initdb.log"
        rm -rf "$SERVIDOR_TESTE"
        return 1
    fi
    # Every connection is trusted but one role's, which must give its password: the start-up's password
    # prompt is tried against it (the role itself is made by that test).
    $executor sed -i '1i local all cronvel_senha scram-sha-256' "$SERVIDOR_TESTE/dados/pg_hba.conf"
    # Durability is not what these tests measure: a server that forgets on a crash is a faster one.
    if ! $executor "$binarios/pg_ctl" -D "$SERVIDOR_TESTE/dados" -l "$SERVIDOR_TESTE/servidor.log" -w \
            -o "-k $SERVIDOR_TESTE -c listen_addresses='' -c fsync=off -c synchronous_commit=off \
-c full_page_writes=off -c max_connections=400" start >/dev/null; then
        echo "PostgreSQL: o servidor não iniciou; a metade do teste no servidor foi pulada."
        cat "$SERVIDOR_TESTE/servidor.log"
        rm -rf "$SERVIDOR_TESTE"
        return 1
    fi
    export PGHOST="$SERVIDOR_TESTE" PGPORT=5432 PGUSER=cronvel
    return 0
}

parar_servidor_teste() {
    [ -n "$SERVIDOR_TESTE" ] || return 0
    $executor "$binarios/pg_ctl" -D "$SERVIDOR_TESTE/dados" -m immediate stop >/dev/null 2>&1
    rm -rf "$SERVIDOR_TESTE"
    SERVIDOR_TESTE=""
}
