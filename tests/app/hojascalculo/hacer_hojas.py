#!/usr/bin/python3
"""Writes the same twelve records as CSV (UTF-8 and Windows-1252), ODS (odfpy), XLSX (openpyxl)
and XLS (xlwt) into the folder given, so that the program's readers are checked against files
written by other programs. With "extra", also the sheets of the per-format cases."""
import datetime
import os
import sys

CABECERA = ["Nombre", "Dirección", "Población", "Fecha", "Peso", "Notas"]
FILAS = [
    ["Ana Muñoz", "Calle Mayor 1", "Logroño", datetime.date(2024, 3, 15), 3.5, "Canario"],
    ["José Peña", "Avda. España 22", "Cádiz", datetime.date(2023, 12, 1), 12.25, ""],
    ["María O'Donnell", "Plaza Ñandú 3", "A Coruña", datetime.date(2025, 1, 31), 0.5, "Jilguero"],
    ["Íñigo Ruiz", "Calle Mayor 1\n2º B", "Bilbao", datetime.date(2022, 7, 4), 7, "Línea"],
    ["Sofía Álvarez", "C/ Río Ebro, 5", "Zaragoza", datetime.date(2024, 2, 29), 1.75, "Coma, dentro"],
    ["Lucía Gómez", "Ronda Sur 8", "Murcia", datetime.date(2021, 11, 11), 2, "Comillas \"x\""],
    ["Pedro Núñez", "", "Ávila", datetime.date(2020, 5, 5), 4.5, "Sin dirección"],
    ["Carmen Díaz", "Paseo del Prado 9", "Madrid", datetime.date(2019, 10, 12), 10.125, "Diamante"],
    ["Raúl Sáenz", "Calle Alta 14", "León", datetime.date(2018, 1, 1), 6.5, "Periquito"],
    ["Begoña Uría", "Calle Baja 2", "Vitoria", datetime.date(2017, 6, 30), 8, "Agapornis"],
    ["Ángel Cruz", "Camino Real 7", "Jaén", datetime.date(2016, 9, 9), 9.75, "Cardenal"],
    ["Nuria Peñalver", "Travesía 3", "Teruel", datetime.date(2015, 4, 23), 11, "Mixto"],
]


def como_texto(v):
    if isinstance(v, datetime.date):
        return v.strftime("%d/%m/%Y")
    if isinstance(v, float):
        return ("%g" % v).replace(".", ",")
    return str(v)


def csv(ruta, codificacion, bom):
    def campo(t):
        if any(c in t for c in ';"\n'):
            return '"' + t.replace('"', '""') + '"'
        return t
    lineas = [";".join(campo(c) for c in CABECERA)]
    lineas += [";".join(campo(como_texto(v)) for v in f) for f in FILAS]
    datos = ("\r\n".join(lineas) + "\r\n").encode(codificacion)
    with open(ruta, "wb") as s:
        s.write((b"\xef\xbb\xbf" if bom else b"") + datos)


def xlsx(ruta):
    import openpyxl
    libro = openpyxl.Workbook()
    hoja = libro.active
    hoja.title = "Aves"
    hoja.append(CABECERA)
    for f in FILAS:
        hoja.append([None if v == "" else v for v in f])
    for fila in hoja.iter_rows(min_row=2, min_col=4, max_col=4):
        for c in fila:
            c.number_format = "DD/MM/YYYY"
    libro.create_sheet("Otra").append(["Solo", "cabecera"])
    libro.save(ruta)


def ods(ruta):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    tabla = Table(name="Aves")

    def celda(v):
        if isinstance(v, datetime.date):
            c = TableCell(valuetype="date", datevalue=v.isoformat())
            c.addElement(P(text=v.strftime("%d/%m/%Y")))
        elif isinstance(v, (int, float)):
            c = TableCell(valuetype="float", value=v)
            c.addElement(P(text=como_texto(v)))
        elif v == "":
            c = TableCell()
        else:
            c = TableCell(valuetype="string")
            for parrafo in v.split("\n"):
                c.addElement(P(text=parrafo))
        return c
    for f in [CABECERA] + FILAS:
        fila = TableRow()
        for v in f:
            fila.addElement(celda(v))
        tabla.addElement(fila)
    doc.spreadsheet.addElement(tabla)
    otra = Table(name="Otra")
    fila = TableRow()
    fila.addElement(celda("Solo"))
    otra.addElement(fila)
    doc.spreadsheet.addElement(otra)
    doc.save(ruta)


def xls(ruta):
    import xlwt
    libro = xlwt.Workbook(encoding="utf-8")
    hoja = libro.add_sheet("Aves")
    fecha = xlwt.easyxf(num_format_str="DD/MM/YYYY")
    for j, v in enumerate(CABECERA):
        hoja.write(0, j, v)
    for i, f in enumerate(FILAS, start=1):
        for j, v in enumerate(f):
            if v == "":
                continue
            if isinstance(v, datetime.date):
                hoja.write(i, j, v, fecha)
            else:
                hoja.write(i, j, v)
    libro.add_sheet("Otra").write(0, 0, "Solo")
    libro.save(ruta)


def extra(carpeta):
    import openpyxl
    libro = openpyxl.Workbook()
    h = libro.active
    h.title = "Formatos"
    h.append(["Grupo", "Importe", "Miles", "Tanto", "Momento", "Hora", "Verdad"])
    h.append(["Jaula 1", 3.5, 1234567.891, 0.25, datetime.datetime(2024, 3, 15, 9, 30),
              datetime.time(18, 45), True])
    h.append([None, 2, 1000, 1, datetime.datetime(2024, 3, 16, 0, 0), datetime.time(7, 5), False])
    h["B2"].number_format = "0.00"
    h["B3"].number_format = "0.00"
    h["C2"].number_format = "#,##0.00"
    h["C3"].number_format = "#,##0"
    h["D2"].number_format = "0%"
    h["D3"].number_format = "0.0%"
    h["E2"].number_format = "DD/MM/YYYY HH:MM"
    h["E3"].number_format = "dd/mm/yyyy"
    h["F2"].number_format = "hh:mm"
    h["F3"].number_format = "hh:mm"
    h.merge_cells("A2:A3")
    h["A5"] = "Suelta"  # row 4 empty: records keep their sheet row numbers
    libro.save(os.path.join(carpeta, "formatos.xlsx"))


def hostiles(carpeta):
    """Files made to exhaust a reader: each must be refused, quickly and in little memory."""
    import zipfile
    tipos = ('<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
             'content-types"/>')
    rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
            '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
            'officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>')
    libro = ('<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/'
             '2006/relationships"><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets>'
             '</workbook>')
    librorels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                 'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                 'openxmlformats.org/officeDocument/2006/relationships/worksheet" '
                 'Target="worksheets/sheet1.xml"/></Relationships>')

    def xlsx(ruta, hoja, trozos=None, libro_=libro):
        with zipfile.ZipFile(ruta, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
            z.writestr("[Content_Types].xml", tipos)
            z.writestr("_rels/.rels", rels)
            z.writestr("xl/workbook.xml", libro_)
            z.writestr("xl/_rels/workbook.xml.rels", librorels)
            with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as s:
                s.write(hoja[0].encode())
                if trozos:
                    trozo, veces = trozos
                    for _ in range(veces):
                        s.write(trozo)
                s.write(hoja[1].encode())
    inicio = ('<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/'
              'spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>')
    # About 600 MB of one text, inflated from a couple of megabytes.
    xlsx(os.path.join(carpeta, "bomba-texto.xlsx"), (inicio, "</t></is></c></row></sheetData></worksheet>"),
         (b"A" * (1 << 24), 36))
    # The same of blanks between two elements, and of a comment.
    xlsx(os.path.join(carpeta, "bomba-blancos.xlsx"), (inicio + "x</t></is></c></row>", "</sheetData></worksheet>"),
         (b" " * (1 << 24), 36))
    xlsx(os.path.join(carpeta, "bomba-comentario.xlsx"), (inicio + "x</t></is></c></row><!--", "--></sheetData></worksheet>"),
         (b"a" * (1 << 24), 36))
    risa = ('<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY a "aaaaaaaaaa">'
            + "".join('<!ENTITY %s "%s">' % (chr(ord("b") + i), ("&%s;" % chr(ord("a") + i)) * 10)
                      for i in range(9))
            + ']><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
              '<sheets><sheet name="&j;" sheetId="1"/></sheets></workbook>')
    xlsx(os.path.join(carpeta, "entidades.xlsx"), (inicio + "x</t></is></c></row>", "</sheetData></worksheet>"),
         None, risa)
    # An ODS row whose one cell is repeated across 1,048,576 columns, on every one of a million rows.
    cabeza = ('<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:'
              'opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:'
              'table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
              '<office:body><office:spreadsheet><table:table table:name="H">')
    pie = '</table:table></office:spreadsheet></office:body></office:document-content>'
    def ods(ruta, cuerpo):
        with zipfile.ZipFile(ruta, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                       compress_type=zipfile.ZIP_STORED)
            z.writestr("content.xml", cabeza + cuerpo + pie)
    ods(os.path.join(carpeta, "columnas.ods"),
        '<table:table-row table:number-rows-repeated="1048576"><table:table-cell '
        'table:number-columns-repeated="1048576" office:value-type="string"><text:p>x</text:p>'
        '</table:table-cell></table:table-row>')
    # What LibreOffice writes after the data: empty cells and rows to the sheet's end. Reads.
    ods(os.path.join(carpeta, "finales.ods"),
        '<table:table-row><table:table-cell office:value-type="string"><text:p>Nombre</text:p>'
        '</table:table-cell><table:table-cell table:number-columns-repeated="1048575"/>'
        '</table:table-row><table:table-row><table:table-cell office:value-type="string">'
        '<text:p>Ana</text:p></table:table-cell><table:table-cell office:value-type="string" '
        'table:number-columns-spanned="2"><text:p>unida</text:p></table:table-cell>'
        '<table:covered-table-cell/><table:table-cell table:number-columns-repeated="1048573"/>'
        '</table:table-row><table:table-row table:number-rows-repeated="1048574">'
        '<table:table-cell table:number-columns-repeated="1048576"/></table:table-row>')


if __name__ == "__main__":
    if sys.argv[2:] == ["hostiles"]:
        hostiles(sys.argv[1])
        sys.exit(0)
    carpeta = sys.argv[1]
    csv(os.path.join(carpeta, "datos-utf8.csv"), "utf-8", True)
    csv(os.path.join(carpeta, "datos-utf8-sinbom.csv"), "utf-8", False)
    csv(os.path.join(carpeta, "datos-1252.csv"), "cp1252", False)
    xlsx(os.path.join(carpeta, "datos.xlsx"))
    ods(os.path.join(carpeta, "datos.ods"))
    xls(os.path.join(carpeta, "datos.xls"))
    if len(sys.argv) > 2 and sys.argv[2] == "extra":
        extra(carpeta)
