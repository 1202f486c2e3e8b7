-- The request table Тарвело expects in ./db; the program never creates it (sqlite3 db < schema.sql).
CREATE TABLE T1 ( -- the requests
  Number INTEGER PRIMARY KEY, -- the request's key
  Art VARCHAR(100), -- part number
  ArtInd VARCHAR(100), -- search key of the part number
  Name VARCHAR(255), -- name of the part
  NameInd VARCHAR(255), -- search key of the name
  Who VARCHAR(100), -- customer: who asked
  WhoInd VARCHAR(100), -- search key of the customer
  Gde VARCHAR(100), -- supplier: where the part was found
  GdeInd VARCHAR(100), -- search key of the supplier
  Valuta VARCHAR(10), -- currency
  PriceZ FLOAT, -- purchase price
  PriceP FLOAT, -- sale price
  Srok VARCHAR(8192), -- delivery terms and other conditions
  DateP DATE, -- date the price was learnt
  DateZ DATE, -- date of the request
  Flag1 INTEGER -- status code
);
