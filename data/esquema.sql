-- Schema of the program's database (ENVIOQVR.sqlite), laid when the file is missing.
-- Every text compares and sorts with the Spanish collation ESPANOL that the program registers on
-- its connection (case ignored, accents break ties, ñ after n).

CREATE TABLE CRIADORES (
  Nombre     VARCHAR(50) COLLATE ESPANOL,
  Domicilio  VARCHAR(50) COLLATE ESPANOL,
  Numero     VARCHAR(10) COLLATE ESPANOL,
  Localidad  VARCHAR(50) COLLATE ESPANOL,
  Provincia  VARCHAR(50) COLLATE ESPANOL,
  Dni        VARCHAR(15) COLLATE ESPANOL,
  Telefono   VARCHAR(20) COLLATE ESPANOL,
  Ncriador   VARCHAR(20) COLLATE ESPANOL,
  Cpostal    VARCHAR(10) COLLATE ESPANOL
);
CREATE INDEX CRIADORES_Nombre ON CRIADORES (Nombre);

CREATE TABLE AVES (
  Nombre     VARCHAR(50) COLLATE ESPANOL
);
CREATE INDEX AVES_Nombre ON AVES (Nombre);

CREATE TABLE CABECERAETIQUETAS (
  Codigo         VARCHAR(20) COLLATE ESPANOL,
  Descripcion    VARCHAR(50) COLLATE ESPANOL,
  Nombretabla    VARCHAR(50) COLLATE ESPANOL,
  Papel          DOUBLE,
  AltoHoja       DOUBLE,
  AnchoPapel     DOUBLE,
  UMedida        VARCHAR(1),
  Orientacion    VARCHAR(1),
  Ncolumnas      DOUBLE,
  NFilas         DOUBLE,
  AnchoEtiqueta  DOUBLE,
  SepHorizontal  DOUBLE,
  AltoEtiqueta   DOUBLE,
  SeparaVertical DOUBLE,
  MargenIzda     DOUBLE,
  MargenSup      DOUBLE
);
CREATE INDEX CABECERAETIQUETAS_Codigo ON CABECERAETIQUETAS (Codigo);

CREATE TABLE DETALLEETIQUETAS (
  Codigo         VARCHAR(20) COLLATE ESPANOL,
  Linea          INTEGER,
  Tipo           VARCHAR(1),
  Nombrecampo    VARCHAR(255) COLLATE ESPANOL,
  PosicionX      DOUBLE,
  PosicionY      DOUBLE,
  Multilinea     VARCHAR(1),
  Tipoletra      VARCHAR(50),
  Tamanoletra    DOUBLE,
  Letranegrita   VARCHAR(1),
  Letraitalica   VARCHAR(1),
  Letrasubrayada VARCHAR(1),
  Ean            VARCHAR(3),
  Anchocampo     DOUBLE,
  Altocampo      DOUBLE,
  Vincular       VARCHAR(50),
  Alineacion     VARCHAR(1)
);
CREATE INDEX DETALLEETIQUETAS_Codigo ON DETALLEETIQUETAS (Codigo, Linea);
