#include "frm_arquivo.h"

#include "frm_serial.h"
#include "frm_usb.h"

#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace cronvel::coletor {

namespace {

// Operators and the scripts that start the collector follow its steps on the error output;
// nothing of it is a result the caller relies on.
void relatar(const QString& texto) {
    QTextStream(stderr) << "mdalvex: " << texto << Qt::endl;
}

} // namespace

QString legendaPrograma() {
    return QStringLiteral("MDalvex - 1.45");
}

TFrmArquivo::TFrmArquivo(QWidget* pai)
    : QWidget(pai), legenda_(new QLabel(this)), idioma_(new QLabel(this)),
      texto_([](const QString& chave) { return chave; }) {
    setWindowTitle(legendaPrograma());
    auto* disposicao = new QVBoxLayout(this);
    legenda_->setAlignment(Qt::AlignCenter);
    QFont fonte = legenda_->font();
    fonte.setBold(true);
    legenda_->setFont(fonte);
    // A step's status gathers every error text of the link: it wraps instead of widening the window.
    legenda_->setWordWrap(true);
    idioma_->setWordWrap(true);
    disposicao->addWidget(legenda_);
    disposicao->addWidget(idioma_);
    resize(380, 90);
}

void TFrmArquivo::mostrarIdioma(const QString& descricao) {
    idioma_->setText(descricao);
}

void TFrmArquivo::executarAoAtivar(std::function<void()> comando) {
    comando_ = std::move(comando);
}

QString TFrmArquivo::legenda() const {
    return legenda_->text();
}

void TFrmArquivo::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (executado_ || !comando_)
        return;
    executado_ = true;
    QTimer::singleShot(500, this, [this] {
        comando_();
        close();
    });
}

void TFrmArquivo::mostrarLegenda(const QString& texto) {
    legenda_->setText(texto);
    if (!texto.isEmpty())
        relatar(texto);
}

void TFrmArquivo::executarSerial(const QString& porta, int relogio,
                                 const std::function<void(EnlaceSerial&)>& operacao) {
    TfrmSerial janela(criarPortaSerialDoSistema(), porta, relogio, texto_, operacao, this);
    janela.exec();
}

void TFrmArquivo::relatarEstado(const QString& estado) {
    relatar(estado);
}

void TFrmArquivo::executarUsb(EnlaceUsb& enlace, const QString& arquivoSaida, const PassoUsb& passo) {
    // The USB window's status also reaches the label, once per change rather than once per tick.
    QString anterior;
    TfrmUsb janela(
        enlace, arquivoSaida,
        [&](const std::function<void(const QString&)>& barra) {
            return passo([&](const QString& texto) {
                barra(texto);
                if (texto != anterior)
                    mostrarLegenda(texto);
                anterior = texto;
            });
        },
        this);
    janela.exec();
}

} // namespace cronvel::coletor
