#pragma once

// Puts the program together: registers with the main window the modal forms its buttons open,
// the record forms ("Datos_Criador", "Datos_Criador1", "Datos_Aves", "Datos_Cesion") and the
// label tools ("CreaEtiquetasCuadros", "ImpresionEtiquetas"). The main window knows the forms only
// by these names, so that the shell's routines and the forms never include each other. main()
// calls it before it builds the main window, and so does a test of the whole window; calling it
// again changes nothing.
void ComponerPrograma();
