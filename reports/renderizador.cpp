/*
 * Paints a laid-out Documento on any paged device as A4 pages with zero page margins. It converts
 * the document's millimetres to device units through the device's vertical logical DPI. pintar
 * walks the pages and their bands top-down, and each band moves the next one down by its height.
 * PDF export and the print preview both go through pintar, the preview on every repaint it asks
 * for. The document's margin is applied while painting, not in the page layout.
 */
#include "renderizador.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace cronvel::relatorios {

namespace {

// Page margins stay zero because pintarFaixa and pintar add Documento::margem themselves; setting
// them here would apply the margin twice.
QPageLayout layoutDe(const Documento& documento) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       documento.orientacao == Orientacao::Retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Normal and Negrito share 8.5 pt, so bold text fits the same band heights.
QFont fonteDe(Fonte fonte) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    switch (fonte) {
    case Fonte::Normal:
        f.setPointSizeF(8.5);
        break;
    case Fonte::Negrito:
        f.setPointSizeF(8.5);
        f.setBold(true);
        break;
    case Fonte::Titulo:
        f.setPointSizeF(13);
        f.setBold(true);
        break;
    case Fonte::Pequena:
        f.setPointSizeF(7);
        break;
    }
    return f;
}

// Esquerda falls through to the shared left alignment; every case is vertically centred in the
// band.
Qt::Alignment alinhamentoDe(Alinhamento a) {
    switch (a) {
    case Alinhamento::Esquerda:
        break;
    case Alinhamento::Centro:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void pintarFaixa(QPainter& pintor, const Faixa& faixa, double topo, double pontosPorMm, double larguraUtil) {
    const double esquerda = Documento::margem * pontosPorMm;
    for (const Celula& c : faixa.celulas) {
        // Empty cells draw nothing but keep their x, so the following cells do not shift.
        if (c.texto.isEmpty())
            continue;
        pintor.setFont(fonteDe(c.fonte));
        // For example, at 300 dpi there are about 11.81 units per mm, so a 20 mm column is about
        // 236 units wide.
        const QRectF area(esquerda + c.x * pontosPorMm, topo, c.largura * pontosPorMm, faixa.altura * pontosPorMm);
        // A text wider than its column is cut with an ellipsis instead of running into the next one.
        const QString texto = QFontMetricsF(pintor.font(), pintor.device()).elidedText(c.texto, Qt::ElideRight, area.width());
        pintor.drawText(area, int(alinhamentoDe(c.alinhamento)), texto);
    }
    // The rule is 0.2 mm thick and sits 0.8 mm above the band's bottom edge. It spans the full
    // usable width whatever the cells cover.
    if (faixa.linhaAbaixo) {
        const double y = topo + faixa.altura * pontosPorMm - pontosPorMm * 0.8;
        pintor.setPen(QPen(Qt::black, pontosPorMm * 0.2));
        pintor.drawLine(QPointF(esquerda, y), QPointF(esquerda + larguraUtil * pontosPorMm, y));
    }
}

} // namespace

bool pintar(const Documento& documento, QPagedPaintDevice& dispositivo) {
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    // The vertical DPI scales horizontal positions too.
    const double pontosPorMm = dispositivo.logicalDpiY() / 25.4;
    bool primeira = true;
    for (const Pagina& pagina : documento.paginas) {
        // A new page is started before every page except the first, so no blank page comes first.
        if (!primeira)
            dispositivo.newPage();
        primeira = false;
        double topo = Documento::margem * pontosPorMm;
        for (const Faixa& faixa : pagina.faixas) {
            pintarFaixa(pintor, faixa, topo, pontosPorMm, documento.larguraUtil());
            topo += faixa.altura * pontosPorMm;
        }
    }
    // Returns false when begin fails or when end reports a failure.
    return pintor.end();
}

Status imprimirPdf(const Documento& documento, const QString& arquivo) {
    QPdfWriter pdf(arquivo);
    // At 300 dpi one millimetre is about 11.81 device units in pintar.
    pdf.setResolution(300);
    pdf.setTitle(documento.titulo);
    pdf.setCreator(QStringLiteral("Cronvel"));
    pdf.setPageLayout(layoutDe(documento));
    // The failure names the file as given, without converting separators.
    if (!pintar(documento, pdf))
        return Status::falha(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    return {};
}

void mostrarVisualizacao(const Documento& documento, QWidget* pai) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(layoutDe(documento));
    impressora.setDocName(documento.titulo);
    QPrintPreviewDialog visualizacao(&impressora, pai);
    visualizacao.setWindowTitle(documento.titulo);
    QObject::connect(&visualizacao, &QPrintPreviewDialog::paintRequested, &visualizacao,
                     [&documento](QPrinter* p) { pintar(documento, *p); });
    visualizacao.resize(900, 700);
    visualizacao.exec();
}

} // namespace cronvel::relatorios
