/*
 * Puts questions to the user about settings, colours and an export of points, and acts on the
 * answers only after a confirmed and valid entry, so a cancel leaves settings and files as they
 * were. The free functions are the entry points: they fill a dialog with the present values, show
 * it through Questions().ShowModal and hand the result to the app, its context or the tile space.
 * Typed numbers pass through ParseInt, except the random seed, which needs the unsigned range.
 * Where the tile space is read or changed directly here, SpaceMutex is held in a short block that
 * ends before a dialog opens, so a waiting user does not hold up the simulation.
 */
#include "SimulatorDialogs.h"

#include "Environment.h"
#include "FormatFilters.h"
#include "FrameBase.h"
#include "QorApp.h"
#include "Questions.h"
#include "SimulatorIds.h"
#include "TextEntryDialog.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr long kErrorBox = wxOK | wxICON_ERROR;

// An optionally signed run of decimal digits, nothing else (no blanks).
bool IsSignedDecimal(const wxString& text) {
    // A leading sign is stepped over, so at least one digit must follow it: for "-" start is 1,
    // equal to the length, and the text is refused. Empty text fails the same test with start at
    // 0.
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (start >= text.length()) return false;
    for (size_t i = start; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The value of an optionally signed decimal integer that fits an int.
std::optional<int> ParseInt(const wxString& text) {
    // strtoll alone would skip leading blanks and stop quietly at the first odd character, reading
    // "12a" as 12. Checking the whole text first means that what is converted is all that was
    // typed.
    if (!IsSignedDecimal(text)) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure here.
    errno = 0;
    long long value = std::strtoll(text.utf8_str(), nullptr, 10);
    // Two limits apply: ERANGE catches what does not fit a long long, and the comparison catches
    // what fits there but not in an int. With a 32-bit int, "2147483648" converts without ERANGE
    // and is refused by the comparison, which keeps the cast below from changing the value.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

// The last file "Save a set of assembled points" wrote to; there is one
// simulator frame per program run.
wxString g_lastPointsFile;

}  // namespace

// ---- Stored settings ------------------------------------------------------------

void DeleteUserSettings(wxWindow* parent, QorContext& context) {
    if (QorMessageBox("Are you sure you want to delete all saved user settings?", "Confirm delete settings",
                      wxYES_NO | wxICON_QUESTION, parent) == wxYES)
        context.DeleteAllStored();
}

// ---- Temperature ----------------------------------------------------------------

void EnterTemperature(wxWindow* parent, QorApp& app) {
    wxString initial;
    {
        // The program is a reference into the tile space, so it is turned into text while the lock
        // is held. The block ends before the dialog opens, and from then on only the copied text
        // is used.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        const std::vector<int32_t>& program = app.TileSpace().TemperatureProgram();
        if (program.empty()) {
            initial = wxString::Format("%d", int(app.TileSpace().Temperature()));
        } else {
            // Joins the values in the form the dialog accepts back: a program of 4, 3 and 2 is
            // shown as "4;3;2", and confirming it untouched gives the same list.
            for (size_t i = 0; i < program.size(); ++i)
                initial += (i ? ";" : "") + wxString::Format("%d", int(program[i]));
        }
    }
    wxTextEntryDialog dialog(parent,
                             "Please enter an integer greater than zero to be used as the\n"
                             "current temperature setting ('tau') for the tile assembly\n"
                             "system, or a semi-colon separated list of temperature values\n"
                             "to be applied starting from the seed assembly.",
                             "Enter a temperature value", initial, wxOK | wxCANCEL | wxCENTRE);
    if (Questions().ShowModal(dialog) != wxID_OK) return;
    const wxString text = dialog.GetValue();

    // Pieces between semicolons count even when empty; an empty piece after
    // the last semicolon does not.
    std::vector<wxString> pieces;
    // For "2;;3;" the pieces are "2", "" and "3". The empty middle one later fails ParseInt, so a
    // doubled semicolon is an error while a trailing one is tolerated.
    wxString piece;
    for (wxUniChar c : text) {
        if (c == ';') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);

    const wxString error = wxString::Format("Sorry, but '%s' is not a valid temperature value", text);
    // Only empty text gives no pieces at all, since a lone ";" already gives one empty piece.
    // Without this return the loops below would find nothing to object to, and an empty program
    // would be set.
    if (pieces.empty()) {
        QorMessageBox(error, "Invalid temperature", kErrorBox, parent);
        return;
    }
    std::vector<int32_t> values;
    // Parsing goes on after a bad piece and the flag is tested once the loop is done, so the entry
    // is taken whole or not at all: "3;x" does not apply the 3.
    bool rejected = false;
    for (const wxString& p : pieces) {
        if (std::optional<int> value = ParseInt(p)) {
            values.push_back(*value);
        } else {
            QorMessageBox(error, "Invalid temperature", kErrorBox, parent);
            rejected = true;
        }
    }
    if (rejected) return;
    // The tile space refuses a temperature below 1 (and a program skips such
    // a value): said here, before anything changes, rather than not at all.
    for (int32_t value : values) {
        if (value >= 1) continue;
        QorMessageBox(wxString::Format("Sorry, but '%d' is not a valid temperature value: a temperature (tau) must be "
                                       "at least 1.\nNothing was changed.",
                                       int(value)),
                      "Invalid temperature", kErrorBox, parent);
        return;
    }

    // A single value and a list take different paths. "3" or "3;" sets a fixed temperature, while
    // "3;2" becomes a program. By now there is at least one value and all are 1 or more.
    if (values.size() == 1) {
        app.SetTemperature(values.front());
        // The lock is taken only after the app's own SetTemperature has returned. Emptying the
        // program drops an earlier list, so the next opening of this dialog shows the single
        // temperature instead of that list.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        app.TileSpace().SetTemperatureProgram({}, uint32_t(-1));
    } else {
        // The program applies its temperatures itself as the assembly grows.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        app.TileSpace().SetTemperatureProgram(values, 0);
    }
}

// ---- Random seed ----------------------------------------------------------------

QorRandomSeedDialog::QorRandomSeedDialog(wxWindow* parent, uint32_t seed)
    : wxDialog(parent, wxID_ANY, "Random number generator seed", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_seed(seed) {
    // The controls are created with the dialog as their parent, which destroys them with itself.
    // That is why the pointers from new are not deleted here, and why m_field is valid as long as
    // the dialog is.
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "This is the number used to seed the random number\n"
                              "generator.  It will be re-seeded each time the tile space is\n"
                              "reloaded or reset to the seed.  You can manually enter a\n"
                              "new value or have one automatically generated for you."),
             0, wxALL, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Seed:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The cast matches the argument to %lu, since uint32_t need not be the same type as unsigned
    // long.
    m_field = new wxTextCtrl(this, wxID_ANY, wxString::Format("%lu", (unsigned long)seed), wxDefaultPosition,
                             wxSize(120, -1), wxTE_RIGHT);
    row->Add(m_field, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_AutoGenerate, "Auto generate"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();  // Enter in the field confirms
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    Bind(wxEVT_BUTTON, &QorRandomSeedDialog::OnAutoGenerate, this, ID_AutoGenerate);
    // This handler does not skip the event, so the standard handling of wxID_OK, which would close
    // the dialog, does not run. OnOk can therefore keep the dialog open after a bad entry. Cancel
    // has no handler here and closes in the standard way.
    Bind(wxEVT_BUTTON, &QorRandomSeedDialog::OnOk, this, wxID_OK);
    SetSizerAndFit(top);
    Centre();
}

// Takes the clock's seconds as the seed and writes them into the field, where they can still be
// edited. The field is what counts, because OnOk reads it again. Two clicks within one second give
// the same number.
void QorRandomSeedDialog::OnAutoGenerate(wxCommandEvent&) {
    m_seed = uint32_t(std::time(nullptr));
    m_field->SetValue(wxString::Format("%lu", (unsigned long)m_seed));
}

// Reads the field and stores the seed only when the text passes both checks: the digit check
// refuses "12a" or an empty field, and ERANGE refuses what does not fit an unsigned long. On a
// refusal m_seed is untouched and the dialog stays open for another try.
void QorRandomSeedDialog::OnOk(wxCommandEvent&) {
    const wxString text = m_field->GetValue();
    bool valid = IsSignedDecimal(text);
    unsigned long value = 0;
    if (valid) {
        errno = 0;
        value = std::strtoul(text.utf8_str(), nullptr, 10);
        valid = errno != ERANGE;
    }
    if (!valid) {
        QorMessageBox("Please enter either 0 or a valid positive integer.", "Invalid entry", kErrorBox, this);
        return;
    }
    m_seed = uint32_t(value);
    // The return code is kept also when the dialog is shown without a modal
    // loop (EndDialog then only hides it).
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

// The generator is seeded only after OK. Until then a number from "Auto generate" exists only in
// the dialog and is lost on Cancel.
void EnterRandomSeed(wxWindow* parent) {
    QorRandomSeedDialog dialog(parent, CurrentSeed());
    if (Questions().ShowModal(dialog) != wxID_OK) return;
    SeedRandom(dialog.Seed(), false);
}

// ---- Custom refresh interval ----------------------------------------------------

std::optional<int> EnterCustomRefreshRate(wxWindow* parent, int current) {
    // Returns a rate of at least 1, or no value when the user cancels; storing and applying it is
    // left to the caller. The present rate is offered as the starting text.
    QorTextEntryDialog dialog(parent, "Enter custom refresh rate",
                              wxString("Please enter the frequency (in") + " simulation steps" +
                                  ") with which the display should be refreshed.",
                              {{wxString("Simulation steps") + "/refresh:", wxString::Format("%d", current), 40}},
                              wxOK | wxCANCEL | wxCENTRE);
    // The dialog is built once, outside the loop, and the same one is shown again after a bad
    // entry. "0" and "-5" parse as integers, so they need the separate test for a positive value.
    for (;;) {
        if (Questions().ShowModal(dialog) != wxID_OK) return std::nullopt;
        std::optional<int> rate = ParseInt(dialog.GetValue(0));
        if (rate && *rate > 0) return rate;
        QorMessageBox("Please enter a valid number to be used for the refresh rate.", "Invalid entry", kErrorBox,
                      parent);
    }
}

// ---- Colours --------------------------------------------------------------------

bool ChooseColour(wxWindow* parent, QorApp& app, int which) {
    // Two ids pick the background and the tile colour; any other value of which means the text
    // colour. The same order of tests is used for reading and for storing, and the two must stay
    // in step. The result is true only when a colour was chosen, which tells the caller whether
    // there is something to redraw.
    QorContext& context = app.Context();
    wxColourData data;
    data.SetColour(which == ID_BackgroundColour ? context.BackgroundColour()
                   : which == ID_TileColour     ? context.DefaultTileColour()
                                                : context.DefaultTextColour());
    wxColourDialog dialog(parent, &data);
    if (Questions().ShowModal(dialog) != wxID_OK) return false;
    const wxColour chosen = dialog.GetColourData().GetColour();
    if (which == ID_BackgroundColour)
        context.bgColour = chosen;
    else if (which == ID_TileColour)
        context.tileColour = chosen;
    else
        context.textColour = chosen;

    // Painted tiles carry the default colours; they are painted again.
    {
        // The simulator's tile types belong to the tile space, so they are walked under its lock.
        // The new colours are already stored at this point, so a tile painted again after its
        // cache is dropped picks them up.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        const QorTileTypeSet& set = app.TileSpace().TileSet();
        for (unsigned i = 0; i < set.TileTypeCount(); ++i) set.TileTypeAt(i).InvalidatePaintCache();
    }
    // The editor keeps a tile set of its own, which the loop above does not reach. Leaving it out
    // would keep tiles painted in the old colours there.
    const QorTileTypeSet& editorSet = app.EditorTileSet();
    for (unsigned i = 0; i < editorSet.TileTypeCount(); ++i) editorSet.TileTypeAt(i).InvalidatePaintCache();
    return true;
}

// ---- Export of assembled points -------------------------------------------------

void SaveAssembledPoints(wxWindow* parent, QorApp& app) {
    // The corners are copied under the lock just to fill in the range fields. The assembly may
    // grow while the dialog is open, but the export uses the numbers in the fields, not the
    // corners at the time of saving.
    Location low, high;
    {
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        low = app.TileSpace().MinCorner();
        high = app.TileSpace().MaxCorner();
    }
    // The order of these fields is relied on below: 0 is the file, 1 the tile type names, and 2 to
    // 5 are min x, max x, min y and max y. Adding or moving a field means changing the GetValue
    // indices and the browse button's index too.
    QorTextEntryDialog dialog(
        parent, "Save a set of points in the assembly",
        "Please enter the file name to which the set of points should be saved, and\n"
        "either a semi-colon separated list of tile type names whose locations should\n"
        "be saved or an empty list to save all locations in the current assembly\n"
        "\n"
        "The range of the assembly that is saved is specified by the min and max x\n"
        "and y values.",
        {{"          File:", g_lastPointsFile, 180},
         {"Tile types:", "", 180},
         {"          Min X:", wxString::Format("%d", low.x), 30},
         {"         Max X:", wxString::Format("%d", high.x), 30},
         {"          Min Y:", wxString::Format("%d", low.y), 30},
         {"         Max Y:", wxString::Format("%d", high.y), 30}},
        wxOK | wxCANCEL | wxCENTRE);
    dialog.AddBrowseButton(0, [&dialog](const wxString& current) {
        wxFileName file(current);
        return Questions().ChooseFile(&dialog, "Save the points to...", file.GetPath(), file.GetFullName(),
                                      FileDialogFilter(&QorFormatAbilities::writesPoints),
                                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    });

    int bounds[4];
    for (;;) {
        if (Questions().ShowModal(dialog) != wxID_OK) return;
        bool valid = true;
        // The four range fields go into bounds in field order. A field that does not parse leaves
        // its entry unset, but then valid is false and the dialog comes back, so all four are set
        // once the outer loop is left.
        for (int i = 0; i < 4; ++i) {
            std::optional<int> value = ParseInt(dialog.GetValue(2 + i));
            if (!value) valid = false;
            else bounds[i] = *value;
        }
        if (valid) break;
        QorMessageBox("At least one of the values specified the the x and y ranges is not a valid number",
                      "Invalid value", kErrorBox, parent);
    }

    QorWriteRequest request;
    // With -3, 5, 0 and 9 in the fields, the low corner is (-3, 0) and the high corner (5, 9).
    // Only x and y are set here; z keeps the value the request starts with.
    request.region.low.x = bounds[0], request.region.high.x = bounds[1];
    request.region.low.y = bounds[2], request.region.high.y = bounds[3];
    // The '\0' turns off wxSplit's escape character, so a backslash in a tile type name is kept as
    // typed. Empty pieces are dropped: "A;;B;" gives A and B, and a blank field gives an empty
    // list, which stands for all locations.
    for (const wxString& name : wxSplit(dialog.GetValue(1), ';', '\0'))
        if (!name.empty()) request.tileTypeNames.push_back(name.utf8_string());

    // Remembered before the write is tried, so after a failure the next dialog offers the same
    // name again. A cancel returns earlier and keeps the former name.
    g_lastPointsFile = dialog.GetValue(0);
    const wxString path = wxFileName(g_lastPointsFile).GetFullPath();
    // The points never replace a file in use or one that must not be written,
    // and reach the file whole or not at all.
    if (const wxString problem = app.WriteTargetProblemFor(path); !problem.empty()) {
        QorMessageBox(wxString::Format("There was an error opening the specified file: %s\n%s", path, problem),
                      "Failed to open file", kErrorBox, parent);
        return;
    }
    // The format reads the space under its lock and writes the file after;
    // the boxes below come once the lock is released.
    request.space = &app.TileSpace();
    // The outcome has three cases, tested in order: the file could not be opened, with the reason
    // in problem; it was opened but not fully written; or it was written, and items is the number
    // of points reported in the output message.
    const QorWriteOutcome outcome = WriteInFormat(path.utf8_string(), &QorFormatAbilities::writesPoints, request);
    if (!outcome.opened)
        QorMessageBox(wxString::Format("There was an error opening the specified file: %s\n%s", path,
                                       wxString::FromUTF8(outcome.problem)),
                      "Failed to open file", kErrorBox, parent);
    else if (!outcome.written)
        QorMessageBox(wxString::Format("There was an error writing to the specified file: %s", path),
                      "Failed to write to file", kErrorBox, parent);
    else
        app.PostOutputMessage(wxString::Format("Saved %zu point%s to '%s'.\n", outcome.items,
                                               outcome.items == 1 ? "" : "s", path),
                              true, false);
}

// ---- About ----------------------------------------------------------------------

namespace {
// The lab's "web site" is Qor's own manual, opened in the help viewer.
const char* const kManualLink = "help:index.html";
const char* const kLinksAddress = "https://en.wikipedia.org/wiki/DNA_nanotechnology";
}  // namespace

// Builds one of three texts from the menu id, with any id other than the two tested giving the
// text about the program itself. That last case leaves link empty, so no hyperlink control is made
// for it.
QorAboutDialog::QorAboutDialog(wxWindow* parent, int id)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog") {
    wxString title, text, link, linkText;
    if (id == ID_AboutLab) {
        title = "The Ostrel";
        text = "The Ostrel is the workshop of the Qor developers.\n"
               "\n"
               "Its work is on algorithmic self-assembly: how simple square\n"
               "tiles that stick together by their glues can be made to build\n"
               "shapes and patterns, and compute, all by themselves. It builds\n"
               "tools such as Qor to design and test tile assembly systems.\n"
               "\n"
               "How to use Qor, and what it can do, is in its manual:";
        link = kManualLink;
        linkText = "The Qor manual (help book)";
    } else if (id == ID_AboutTileAssembly) {
        title = "About Tile Assembly...";
        text = "To learn more about the Tile Assembly Model and self-assembly,\n"
               "the encyclopedia article on DNA nanotechnology is a good start:\n"
               "its section on algorithmic self-assembly and its references\n"
               "lead to papers, tutorials and other tools.";
        link = kLinksAddress;
        linkText = kLinksAddress;
    } else {
        title = "Vel Qor";
        text = wxString::Format("Vel Qor (Qor), version %s\n", QOR_VERSION) +
               "\n"
               "A development and simulation environment for the abstract Tile\n"
               "Assembly Model. Qor lets you develop tile sets, create seeds and\n"
               "simulate tile assembly systems in two and three dimensions.\n"
               "\n"
               "See the other entries of this menu for the people behind Qor\n"
               "and for more about tile assembly.\n"
               "\n"
               "Written by the Qor developers.\n"
               "Contact: the Qor developers, through the project's issue tracker\n"
               "(see README.md beside the program's sources).\n"
               "\n"
               "Qor is made freely available, without any warranty.";
    }
    SetTitle(title);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALL, 10);
    if (!link.empty()) {
        auto* hyperlink = new wxHyperlinkCtrl(this, wxID_ANY, linkText, link);
        top->Add(hyperlink, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
        // wxHyperlinkCtrl opens the address in a browser unless a handler takes the event. The
        // manual's "help:" link means nothing to a browser, so it is not skipped and the frame's
        // help viewer shows its contents page. If the parent is not a QorFrameBase, or it has no
        // help book, a click on that link does nothing.
        hyperlink->Bind(wxEVT_HYPERLINK, [parent](wxHyperlinkEvent& event) {
            auto* frame = dynamic_cast<QorFrameBase*>(parent);
            if (event.GetURL() != kManualLink) {
                event.Skip();  // the toolkit opens the web page
            } else if (frame && frame->HasHelpBook()) {
                frame->Help().DisplayContents();
            }
        });
    }
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(top);
    Centre();
}

// Returns once the user closes the dialog. The result is ignored, as there is nothing to confirm.
void ShowAbout(wxWindow* parent, int id) {
    QorAboutDialog dialog(parent, id);
    Questions().ShowModal(dialog);
}
