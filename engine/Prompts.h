// The message boxes the engine shows the user. The application shows them as
// modal boxes; tests record them. The engine asks no question: what a save
// needs to know, its caller asks first.
#pragma once
#include <string>

enum class QorBoxIcon { None, Error, Warning, Information };

class QorPrompts {
public:
    virtual ~QorPrompts() = default;
    // A modal message box with an OK button.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) = 0;
};
