// The modal questions the engine asks the user. The application shows them as
// message boxes and dialogs; tests answer them as told.
#pragma once
#include <string>

enum class QorBoxIcon { None, Error, Warning, Information };

// The choice of the "Assembly output options" dialog.
enum class QorAssemblyOutputChoice { SeedOnly, EntireAssembly, Cancel };

class QorPrompts {
public:
    virtual ~QorPrompts() = default;
    // A modal message box with an OK button.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) = 0;
    // The "Assembly output options" dialog: seed only, entire assembly, or cancel.
    virtual QorAssemblyOutputChoice AskAssemblyOutputOptions() = 0;
};
