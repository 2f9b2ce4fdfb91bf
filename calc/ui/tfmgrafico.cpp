/*
 * Shows a pie chart of a run's totals, with one slice per ticked box, an optional rotation and a
 * 3D look. The constructor builds the chart and its controls, connects each slice box and the 3D
 * box to montar, and calls montar once so the pie is drawn on opening. montar rebuilds the whole
 * series from the totals copied at construction. girar, driven by a 50 ms timer only while
 * "Animação" is ticked, just turns the existing series.
 */
#include "tfmgrafico.h"

#include "calc/duracoes.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

namespace cronvel {

TfmGrafico::TfmGrafico(const calc::TotaisGrafico& totais, QWidget* parent)
    : QDialog(parent), m_totais(totais) {
    setWindowTitle(QStringLiteral("Gráfico de horas"));
    auto* layout = new QVBoxLayout(this);
    auto* grafico = new QChart;
    grafico->setTitle(QStringLiteral("Gráfico de horas"));
    m_serie = new QPieSeries(grafico);
    grafico->addSeries(m_serie);
    // Beside the pie, one entry per line: long entries are never cut.
    grafico->legend()->setAlignment(Qt::AlignRight);
    m_vista = new QChartView(grafico, this);
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setMinimumSize(480, 360);
    layout->addWidget(m_vista);

    auto* caixas = new QHBoxLayout;
    // Box i is cast to FatiaGrafico(i), so the boxes follow the enum's order.
    for (int i = 0; i < calc::fatiasDoGrafico; ++i) {
        m_caixas[i] = new QCheckBox(calc::rotuloCaixaGrafico(calc::FatiaGrafico(i)), this);
        m_caixas[i]->setChecked(true);
        caixas->addWidget(m_caixas[i]);
        connect(m_caixas[i], &QCheckBox::toggled, this, &TfmGrafico::montar);
    }
    layout->addLayout(caixas);

    auto* botoes = new QHBoxLayout;
    m_animacao = new QCheckBox(QStringLiteral("Animação"), this);
    m_tresD = new QCheckBox(QStringLiteral("3D"), this);
    auto* retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    botoes->addWidget(m_animacao);
    botoes->addWidget(m_tresD);
    botoes->addStretch();
    botoes->addWidget(retorna);
    layout->addLayout(botoes);

    m_relogio = new QTimer(this);
    // With 5 degrees per 50 ms tick the pie turns 100 degrees a second, a full turn in 3.6 s.
    m_relogio->setInterval(50);
    connect(m_relogio, &QTimer::timeout, this, &TfmGrafico::girar);
    connect(m_animacao, &QCheckBox::toggled, this, [this](bool ligada) {
        if (ligada)
            m_relogio->start();
        else
            m_relogio->stop();
    });
    connect(m_tresD, &QCheckBox::toggled, this, &TfmGrafico::montar);
    connect(retorna, &QPushButton::clicked, this, &QDialog::reject);
    montar();
}

void TfmGrafico::montar() {
    std::array<bool, calc::fatiasDoGrafico> marcadas{};
    for (int i = 0; i < calc::fatiasDoGrafico; ++i)
        marcadas[i] = m_caixas[i]->isChecked();
    // The series is emptied first so that each toggle redraws the pie instead of adding slices.
    m_serie->clear();
    const bool tresD = m_tresD->isChecked();
    const QList<calc::Fatia> fatias = calc::fatiasDesenhadas(m_totais, marcadas);
    // The total sums only the drawn slices, so the shares given to rotuloNaFatia and legendaFatia
    // are relative to the ticked slices alone.
    double total = 0;
    for (const calc::Fatia& f : fatias)
        total += f.dias;
    for (const calc::Fatia& f : fatias) {
        // On the slice only its share, inside it, so that labels never cross; the legend names it.
        auto* fatia = m_serie->append(calc::rotuloNaFatia(f, total), f.dias);
        fatia->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        fatia->setLabelColor(Qt::white);
        const QColor cor(f.cor);
        if (tresD) {
            // A shaded slice with a raised border reads as a solid seen from above.
            QRadialGradient sombra(0.5, 0.5, 0.6);
            sombra.setCoordinateMode(QGradient::ObjectMode);
            sombra.setColorAt(0, cor.lighter(160));
            sombra.setColorAt(1, cor.darker(150));
            fatia->setBrush(sombra);
            fatia->setBorderColor(cor.darker(200));
            fatia->setBorderWidth(2);
            fatia->setExploded(true);
            fatia->setExplodeDistanceFactor(0.04);
        } else {
            fatia->setBrush(cor);
        }
        // An empty slice label is hidden.
        fatia->setLabelVisible(!fatia->label().isEmpty());
    }
    // Markers come in slice order; the loop is bounded by both counts so a size mismatch cannot
    // index past either list.
    const QList<QLegendMarker*> marcadores = m_vista->chart()->legend()->markers(m_serie);
    for (int i = 0; i < marcadores.size() && i < fatias.size(); ++i)
        marcadores[i]->setLabel(calc::legendaFatia(fatias[i], total));
    // The tilt: a flattened pie when 3D is on.
    m_serie->setVerticalPosition(0.5);
    m_serie->setPieSize(tresD ? 0.6 : 0.7);
    // Scaling the view to 0.6 of its height flattens the pie into the tilted look.
    m_vista->setTransform(tresD ? QTransform().scale(1.0, 0.6) : QTransform());
}

void TfmGrafico::girar() {
    const qreal passo = 5;
    m_serie->setPieStartAngle(m_serie->pieStartAngle() + passo);
    // The end angle is moved with the start so the span stays 360 degrees; otherwise the pie would
    // shrink by 5 degrees each tick.
    m_serie->setPieEndAngle(m_serie->pieStartAngle() + 360);
}

} // namespace cronvel
