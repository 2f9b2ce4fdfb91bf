/*
 * Installs a validator, owned by the field, that turns the whole text to upper case on each
 * validation and accepts every input.
 */
#include "campomaiusculo.h"

#include <QLineEdit>
#include <QValidator>

namespace cronvel {

namespace {
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
    void fixup(QString& texto) const override { texto = texto.toUpper(); }
};
} // namespace

void forcarMaiusculas(QLineEdit* campo) { campo->setValidator(new ValidadorMaiusculas(campo)); }

} // namespace cronvel
