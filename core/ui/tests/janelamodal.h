#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace cronvel::teste {

/// Acts on the next modal window of type T as soon as it is shown; a test that opens a modal window
/// calls this first, so that nothing waits for a person.
template <typename T> void quandoModal(std::function<void(T*)> acao) {
    QTimer::singleShot(0, [acao] {
        for (int tentativa = 0; tentativa < 300; ++tentativa) {
            if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
                acao(janela);
                return;
            }
            QTest::qWait(10);
        }
        // Nothing opened: leave whatever is modal, so the test fails on its checks instead of hanging.
        if (QWidget* outra = QApplication::activeModalWidget())
            outra->close();
        QFAIL("a janela modal esperada não abriu");
    });
}

} // namespace cronvel::teste
