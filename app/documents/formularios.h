#pragma once

// Registers the record forms with the main window, so that its buttons open them.
void RegistrarFormulariosDocumentos();
