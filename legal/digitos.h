#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace cronvel {

/// CRC-16/KERMIT (reflected 0x1021, initial 0): the check digits of REP-A and REP-P files.
std::uint16_t crc16Kermit(const char* dados, qsizetype tamanho);
/// CRC-16/MODBUS (reflected 0x8005, initial 0xFFFF): the check digits found in files of REP-C clocks.
std::uint16_t crc16Modbus(const char* dados, qsizetype tamanho);
/// The four upper-case hex digits of a CRC as an AFD record carries them.
QByteArray crcEmHex(std::uint16_t crc);

/// True when the 11 digits form a PIS (NIS/PASEP) number with a valid check digit.
bool pisValido(const QString& digitos);
/// True when the 11 digits form a CPF with valid check digits (repeated digits are not a CPF).
bool cpfValido(const QString& digitos);
/// The check digit that a PIS would carry after these 10 digits.
int digitoPis(const QString& dezDigitos);
/// The two check digits of a CPF whose first 9 digits are given, as text.
QString digitosCpf(const QString& noveDigitos);
/// True when the 14 digits form a CNPJ with valid check digits (repeated digits are not a CNPJ).
bool cnpjValido(const QString& digitos);

/// Only the digits of a text ("123.456.789-09" gives "12345678909").
QString somenteDigitos(const QString& texto);
/// A CNPJ ("11.222.333/0001-81") or CPF ("529.982.247-25") as people write it; `cpf` picks the form when
/// the digits come zero-filled to 14; other texts are returned as given.
QString formatarCnpjCpf(const QString& digitos, bool cpf);

/// A CPF or PIS shown with every digit but the last three masked ("********909").
QString mascararDocumento(const QString& digitos);

} // namespace cronvel
