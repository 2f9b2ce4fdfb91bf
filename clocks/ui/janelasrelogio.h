#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <memory>

class QWidget;

namespace cronvel {

class TfmPrincipal;

/// Opens the access-band register "Controle de Acesso" over the company database `banco`.
void abrirFaixasAcesso(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
/// Opens "Relação dos funcionários do controle de acesso" over the company database `banco`.
void abrirAssociacaoFaixas(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo,
                           QWidget* parent = nullptr);
/// Opens "Toques de sirene" over the company database `banco`.
void abrirSirene(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);

/// Hooks the main menu's access-band commands ("cadastro.faixas", "cadastro.associacaofaixas") to
/// their windows; the siren window has no main-menu command and is opened with `abrirSirene`.
void registrarJanelasRelogioCartao(TfmPrincipal& principal);

} // namespace cronvel
