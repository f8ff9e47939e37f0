-- Schema of the program's database, laid when it is missing: the one description for both
-- engines (the file ENVIOQVR.sqlite and a PostgreSQL server, where the connection adds each table's
-- rowid and the search indexes). Every text compares and sorts with the Spanish collation ESPANOL
-- (case ignored, accents break ties, ñ after n): registered on a file's connection, an ICU
-- collation on a server. VersionFila counts the rewrites of a row, so that a workstation never
-- saves over another's change unnoticed.

CREATE TABLE CRIADORES (
  Nombre     VARCHAR(50) COLLATE ESPANOL,
  Domicilio  VARCHAR(50) COLLATE ESPANOL,
  Numero     VARCHAR(10) COLLATE ESPANOL,
  Localidad  VARCHAR(50) COLLATE ESPANOL,
  Provincia  VARCHAR(50) COLLATE ESPANOL,
  Dni        VARCHAR(15) COLLATE ESPANOL,
  Telefono   VARCHAR(20) COLLATE ESPANOL,
  Ncriador   VARCHAR(20) COLLATE ESPANOL,
  Cpostal    VARCHAR(10) COLLATE ESPANOL,
  VersionFila INTEGER NOT NULL DEFAULT 0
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
  Papel          DOUBLE PRECISION,
  AltoHoja       DOUBLE PRECISION,
  AnchoPapel     DOUBLE PRECISION,
  UMedida        VARCHAR(1),
  Orientacion    VARCHAR(1),
  Ncolumnas      DOUBLE PRECISION,
  NFilas         DOUBLE PRECISION,
  AnchoEtiqueta  DOUBLE PRECISION,
  SepHorizontal  DOUBLE PRECISION,
  AltoEtiqueta   DOUBLE PRECISION,
  SeparaVertical DOUBLE PRECISION,
  MargenIzda     DOUBLE PRECISION,
  MargenSup      DOUBLE PRECISION,
  VersionFila    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX CABECERAETIQUETAS_Codigo ON CABECERAETIQUETAS (Codigo);

CREATE TABLE DETALLEETIQUETAS (
  Codigo         VARCHAR(20) COLLATE ESPANOL,
  Linea          INTEGER,
  Tipo           VARCHAR(1),
  Nombrecampo    VARCHAR(255) COLLATE ESPANOL,
  PosicionX      DOUBLE PRECISION,
  PosicionY      DOUBLE PRECISION,
  Multilinea     VARCHAR(1),
  Tipoletra      VARCHAR(50),
  Tamanoletra    DOUBLE PRECISION,
  Letranegrita   VARCHAR(1),
  Letraitalica   VARCHAR(1),
  Letrasubrayada VARCHAR(1),
  Ean            VARCHAR(3),
  Anchocampo     DOUBLE PRECISION,
  Altocampo      DOUBLE PRECISION,
  Vincular       VARCHAR(50),
  Alineacion     VARCHAR(1)
);
CREATE INDEX DETALLEETIQUETAS_Codigo ON DETALLEETIQUETAS (Codigo, Linea);
