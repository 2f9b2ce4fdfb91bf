#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace cronvel {

/// The three legal layouts of the "Arquivo Fonte de Dados" of a certified time clock.
enum class LeiauteAfd { Desconhecido, Portaria1510, Inmetro595, Portaria671 };

/// Kind of registering device that wrote an AFD.
enum class TipoRep { Desconhecido, RepC, RepA, RepP };

/// The person of a punch as the 12-character field of the record gives it.
struct PessoaAfd {
    /// Cpf10: "8" + the first 10 CPF digits + a PIS check digit, so only 10 CPF digits are known.
    enum class Forma { Pis, Cpf, PisOuCpf, Cpf10, Invalida };
    Forma forma = Forma::Invalida;
    QString digitos; ///< 11 digits (10 for Cpf10); empty when the field is not a person number
    QString campo;   ///< the field as written, for messages
};

/// Reads every variant of the person field: "0"+PIS, PIS+blank, "9"+CPF, "8"+10 CPF digits+PIS digit,
/// CPF+blank, blank+CPF and right-aligned CPF.
PessoaAfd lerCampoPessoa(const QByteArray& campo);

/// One punch read from an AFD: the wall-clock time written in the record and the zone beside it.
struct MarcacaoAfd {
    std::uint32_t nsr = 0;
    QDate data;
    int minutoDoDia = 0; ///< hours * 60 + minutes, as written
    QString fuso;        ///< "-0300" in the 671 layout, empty in the older ones
    PessoaAfd pessoa;
    bool repP = false;    ///< type 7 record of a REP-P
    int linha = 0;        ///< 1-based line of the file
    QString hora() const; ///< "hh:mm"
};

/// The header record (type 1).
struct CabecalhoAfd {
    LeiauteAfd leiaute = LeiauteAfd::Desconhecido;
    int tipoEmpregador = 0;      ///< 1 CNPJ, 2 CPF
    QString documentoEmpregador; ///< digits as written (14 positions)
    QString razaoSocial;
    QString identificacao; ///< the clock's 17 positions (manufacturing or INPI number), trimmed
};

/// Everything read from one AFD. Damaged records are counted and described, never imported.
struct LeituraAfd {
    bool temCabecalho = false;
    CabecalhoAfd cabecalho;
    std::vector<MarcacaoAfd> marcacoes;
    int danificados = 0; ///< records with a wrong length, bad check digits or unreadable fields
    int outrosTipos = 0; ///< well-formed records of types 2, 4, 5 and 6
    std::array<int, 10> registrosPorTipo{}; ///< records read per type digit (damaged included)
    int crcKermit = 0;                      ///< records whose check digits are CRC-16/KERMIT
    int crcModbus = 0;                      ///< records whose check digits are CRC-16/MODBUS
    bool temTrailer = false;
    bool trailerConfere = true;
    QString divergenciaTrailer; ///< which count differs, when it does
    int cadeiaVerificada = 0;   ///< type 7 records whose hash was recomputed and matched
    int cadeiaQuebrada = 0;     ///< type 7 records whose hash does not follow from the chain
    QStringList avisos;         ///< the first problems found, one line each, in Portuguese
    int avisosOmitidos = 0;

    /// REP-P when the file has type 7 punches; REP-C for the older layouts or MODBUS digits; REP-A
    /// for a 671 file checked with KERMIT and no type 7.
    TipoRep tipoRep() const;
};

/// Reads an AFD of any of the three layouts, told apart record by record by length and type.
/// The content is ISO-8859-1 text with CR LF or LF line ends.
LeituraAfd lerAfd(const QByteArray& conteudo);

/// The kind of device named in the legal file name ("...REP_C", "...REP_A", "...REP_P"), if any.
TipoRep tipoRepPeloNome(const QString& nomeArquivo);

/// "REP-C", "REP-A", "REP-P" or "Outro".
QString nomeTipoRep(TipoRep tipo);

/// Writes an AFD of the 671 layout with punch records (type 3) of a REP-C: for demonstrations,
/// benchmarks and tests of the import. Check digits are CRC-16/KERMIT, or MODBUS when asked.
class EscritorAfd671 {
public:
    /// `documento`: the employer's CNPJ (14 digits); `identificacao`: the clock's 17 digits.
    EscritorAfd671(const QString& documento, const QString& razaoSocial, const QString& identificacao,
                   std::uint32_t primeiroNsr = 1, bool crcModbus = false);
    /// One punch at the wall-clock `data` and `minutoDoDia` of zone `fuso` ("-0300") by CPF `cpf`.
    void marcacao(const QDate& data, int minutoDoDia, const QString& fuso, const QString& cpf);
    /// The whole file: header, records, trailer, lines ended by CR LF.
    QByteArray texto(const QDate& inicio, const QDate& fim, const QDateTime& geracao) const;

private:
    QByteArray comCrc(const QByteArray& registro) const;

    QByteArray m_documento, m_razao, m_identificacao;
    QByteArray m_registros;
    std::uint32_t m_nsr;
    int m_marcacoes = 0;
    bool m_modbus;
};

/// SHA-256 (lower-case hex) of a type 7 record's fields 1 to 7 followed by the previous record's hash.
QByteArray hashRegistroRepP(const QByteArray& campos1a7, const QByteArray& hashAnterior);

} // namespace cronvel
