#pragma once

class QLineEdit;

namespace cronvel {

/// Makes a text field turn every typed letter into upper case as it is typed.
void forcarMaiusculas(QLineEdit* campo);

} // namespace cronvel
