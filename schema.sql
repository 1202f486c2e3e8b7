-- The request table Тарвело expects in ./db; the program never creates it (sqlite3 db < schema.sql).
CREATE TABLE T1 (
  Number INTEGER PRIMARY KEY,
  Art VARCHAR(100),
  ArtInd VARCHAR(100),
  Name VARCHAR(255),
  NameInd VARCHAR(255),
  Who VARCHAR(100),
  WhoInd VARCHAR(100),
  Gde VARCHAR(100),
  GdeInd VARCHAR(100),
  Valuta VARCHAR(10),
  PriceZ FLOAT,
  PriceP FLOAT,
  Srok VARCHAR(8192),
  DateP DATE,
  DateZ DATE,
  Flag1 INTEGER
);
