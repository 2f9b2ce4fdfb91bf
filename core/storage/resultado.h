#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace cronvel {

/// Outcome of an operation that may fail in an ordinary way: a value, or the message that explains why not.
template <typename T> class Resultado {
public:
    Resultado(T valor) : m_valor(std::move(valor)) {}
    static Resultado falha(QString mensagem) { return Resultado(std::move(mensagem), 0); }

    bool ok() const { return m_valor.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& valor() const { return *m_valor; }
    T& valor() { return *m_valor; }
    const T* operator->() const { return &*m_valor; }
    const QString& erro() const { return m_erro; }

private:
    Resultado(QString mensagem, int) : m_erro(std::move(mensagem)) {}
    std::optional<T> m_valor;
    QString m_erro;
};

/// Outcome of an operation with no value: success, or the message that explains the failure.
class Status {
public:
    Status() = default;
    static Status falha(QString mensagem) { Status s; s.m_falhou = true; s.m_erro = std::move(mensagem); return s; }
    bool ok() const { return !m_falhou; }
    explicit operator bool() const { return ok(); }
    const QString& erro() const { return m_erro; }

private:
    bool m_falhou = false;
    QString m_erro;
};

} // namespace cronvel
