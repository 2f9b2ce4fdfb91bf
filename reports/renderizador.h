#pragma once

#include "documento.h"

#include "core/storage/resultado.h"

class QPagedPaintDevice;
class QWidget;

namespace cronvel::relatorios {

/// Paints every page of `documento` on a printer or PDF writer already set to its page layout; false
/// when the device could not be opened.
bool pintar(const Documento& documento, QPagedPaintDevice& dispositivo);

/// Writes `documento` to the PDF file `arquivo` (A4 in the document's orientation).
Status imprimirPdf(const Documento& documento, const QString& arquivo);

/// Shows the print preview of `documento`, from which the operator prints it; returns when it closes.
void mostrarVisualizacao(const Documento& documento, QWidget* pai);

} // namespace cronvel::relatorios
