#pragma once

// The text boxes of the three sheets by name. The numbers are the old forms' own (Pla(8) ...):
// the FDF fields of the form templates are named after them (Pla_8, Ces_17), so they never
// change; the postcodes, added last, have the highest numbers.

// Pla(i): the pet shipment sheet.
namespace CampoPla {
enum : int {
    NombreEmisor = 0,
    DniEmisor = 1,
    DomicilioEmisor = 2,
    NumeroEmisor = 3,
    LocalidadEmisor = 4,
    ProvinciaEmisor = 5,
    TelefonoEmisor = 6,
    Autorizado = 7, // "a Don/Doña": who authorised the sender
    NombreDestinatario = 8,
    DniDestinatario = 9,
    DomicilioDestinatario = 10,
    NumeroDestinatario = 11,
    LocalidadDestinatario = 12,
    ProvinciaDestinatario = 13,
    TelefonoDestinatario = 14,
    Raza = 15,
    NumeroAnimales = 16,
    Identificacion = 17, // filled with the sender's breeder number
    OtroDocumento = 18,
    LocalidadSalida = 19,
    LocalidadDestino = 20,
    OtroMotivo = 21,
    OtraEspecie = 22,
    CpostalEmisor = 23,
    CpostalDestinatario = 24,
    Total = 25
};
} // namespace CampoPla

// FPla(i): the pet sheet's two dates.
namespace CampoFPla {
enum : int { FechaSalida = 0, FechaNacimiento = 1, Total = 2 };
} // namespace CampoFPla

// Ces(i): the cession sheet.
namespace CampoCes {
enum : int {
    NombreEmisor = 0,
    DniEmisor = 1,
    DomicilioEmisor = 2, // street and number
    LocalidadEmisor = 3,
    ProvinciaEmisor = 4,
    TelefonoEmisor = 5,
    Especie = 6,
    NombreDestinatario = 7,
    DniDestinatario = 8,
    DomicilioDestinatario = 9, // street and number
    LocalidadDestinatario = 10,
    ProvinciaDestinatario = 11,
    TelefonoDestinatario = 12,
    LugarFirma = 13,
    DiaFirma = 14,
    MesFirma = 15,
    AnoFirma = 16,
    CpostalDestinatario = 17,
    CpostalEmisor = 18,
    Total = 19
};
} // namespace CampoCes

// Hoc(i): the cession certificate.
namespace CampoHoc {
enum : int {
    Certifico = 0,
    Variedad = 1,
    Foto = 2, // the photo's full path
    Identificacion = 3,
    TextoNacimiento = 4,
    TextoAdjunto = 5,
    Total = 6
};
} // namespace CampoHoc
