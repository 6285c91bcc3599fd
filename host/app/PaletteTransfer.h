#pragma once
// Nástroje › Palety › Importovat... / Exportovat...: palettes of the palette database the
// palette dialogs use, to and from palette files (.gpl, .ase, .soc, our .json), through the
// same code as the command line.
class QWidget;

namespace host {
class HostApplication;
}

namespace desktop {

// Asks for palette files and adds each as a new palette; reports what it did.
void ImportPalettes(QWidget* parent, host::HostApplication& app);
// Asks for a palette and a file and writes the palette there; tells what was simplified.
void ExportPalette(QWidget* parent);

}  // namespace desktop
